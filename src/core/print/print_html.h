#pragma once

#include "core/model/result.h"
#include "core/store/atomic_file.h"
#include "core/store/clock.h"

#include <QString>

// Handing a built sheet to the browser: the page goes to a private folder of this user inside the
// temporary folder and the system's default program for web pages opens it; the page then asks for
// the print dialog itself. Nothing passes through a shell, because file names come from the
// teacher's texts.

namespace veltro {

// Opens a written page file. The program uses the desktop's default browser; tests record the calls.
class PageLauncher {
public:
    virtual ~PageLauncher() = default;
    // False when the system could not hand the file to any program.
    [[nodiscard]] virtual bool open(const QString& path) = 0;
};

// The launcher printHtml uses: the desktop's, unless a test set another.
[[nodiscard]] PageLauncher& pageLauncher();
// nullptr puts the desktop's launcher back. The caller keeps ownership.
void setPageLauncher(PageLauncher* launcher);

// The file name (without ".html") for a sheet title: letters, digits, Hangul, spaces, "-" and "_"
// kept, every other character made "_", trimmed and capped, so any title gives a plain name.
[[nodiscard]] QString pageFileTitle(const QString& title);

// The folder the pages go to, created owner-only when missing; a failure as a Korean sentence.
[[nodiscard]] Result<QString> printFolder();

// Pages are removed from the print folder once they are this old: a sheet may carry a pupil's record.
inline constexpr qint64 kPrintPageLifeMs = 10 * 60 * 1000;

// Removes the pages in the print folder written more than kPrintPageLifeMs before now. Run at start and
// before each print; a page that cannot be removed stays for the next time.
void removeOldPrintPages(const Clock& clock);

// Writes the page and asks the launcher to open it. The result is the written file's path, or the
// Korean sentence to show the teacher. Every page gets a file of its own: a title whose file is still
// there gets "-2", "-3" and so on. A name the file system refuses is replaced by a time-stamped one
// before giving up.
[[nodiscard]] Result<QString> printHtml(const QString& html, const QString& title, const Clock& clock,
                                        const FileWriter& writer = FileWriter::disk());

} // namespace veltro
