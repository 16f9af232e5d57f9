#pragma once

// The current user's Run key, read and written through the registry API, so that no command line is
// ever built from a path. Plain Win32, for the start-with-Windows entry.

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace veltro::platform::win {

inline constexpr const wchar_t* kRunKeyPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Reads the value `name` of the Run key. Returns ERROR_SUCCESS with its type and text (a text value
// without its terminating zero; other types give an empty text), or the registry's error code, which
// is ERROR_FILE_NOT_FOUND when the value or the key is missing.
inline LONG readRunValue(const wchar_t* name, DWORD& type, std::wstring& text) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS)
        return status;
    DWORD size = 0;
    status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    text.clear();
    if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got);
        if (status == ERROR_SUCCESS) {
            buffer.resize(got / sizeof(wchar_t));
            while (!buffer.empty() && buffer.back() == L'\0')
                buffer.pop_back();
            text = buffer;
        }
    }
    RegCloseKey(key);
    return status;
}

// Stores `text` as the text value `name` of the Run key, creating the key when needed.
inline LONG writeRunValue(const wchar_t* name, const std::wstring& text) {
    HKEY key = nullptr;
    LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                  nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
    RegCloseKey(key);
    return status;
}

// Removes the value `name` of the Run key; ERROR_FILE_NOT_FOUND when there is none.
inline LONG deleteRunValue(const wchar_t* name) {
    return RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKeyPath, name);
}

} // namespace veltro::platform::win

#endif
