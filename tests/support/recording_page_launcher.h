#pragma once

#include "core/print/print_html.h"

#include <QStringList>

namespace veltro::test {

// Stands in for the browser while it lives: records every page the program asks to open and
// answers as told, so print buttons can be tested without a desktop.
class RecordingPageLauncher final : public PageLauncher {
public:
    RecordingPageLauncher() { setPageLauncher(this); }
    ~RecordingPageLauncher() override { setPageLauncher(nullptr); }
    RecordingPageLauncher(const RecordingPageLauncher&) = delete;
    RecordingPageLauncher& operator=(const RecordingPageLauncher&) = delete;

    bool open(const QString& path) override {
        opened.append(path);
        return succeeds;
    }

    QStringList opened;
    bool succeeds = true;
};

} // namespace veltro::test
