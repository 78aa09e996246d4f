// Opens and closes a dialog on the real display a number of times in this process:
//   qt_cycles COUNT shown   each window must appear and is closed with Escape
//   qt_cycles COUNT none    no window may appear (there is no display): every run gives -1
// Exits 0 when every cycle went as expected. A process that Qt aborted exits otherwise.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/kit/test_dialog.h"
#include "ui/kit/qt/application.h"
#include "ui/kit/qt/qt_backend.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const int count = std::atoi(argv[1]);
    const bool shown = std::strcmp(argv[2], "shown") == 0;
    zyld::kit::SetBackend(&zyld::kit::qt::QtBackend::Instance());
    if (shown && !zyld::kit::qt::EnsureApplication()) {
        std::fprintf(stderr, "no window can be shown\n");
        return 1;
    }
    // Closes each dialog once it is up, as its close box would.
    QTimer closer;
    if (shown) {
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start(20);
    }
    for (int cycle = 0; cycle < count; ++cycle) {
        zyld::kit::test::TestDialog dialog;
        const int result = dialog.DoModal();
        const bool expected = shown ? result == zyld::kit::kIdCancel : result == -1;
        if (!expected) {
            std::fprintf(stderr, "cycle %d: the dialog gave %d\n", cycle, result);
            return 1;
        }
    }
    return 0;
}
