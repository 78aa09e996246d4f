#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "resources/dialog_template.h"
#include "ui/kit/backend.h"

namespace zyld::kit::test {

// Runs the action inside the modal loop that is about to start, on its top modal window. Set
// it up before the call that opens the window.
void WhenModal(std::function<void(QWidget* modal)> action);

// The widget of a template's control (by id) in a dialog window; null when there is none.
QWidget* ControlWidget(QWidget* dialog, const DialogTemplate& dialogTemplate, int id);

// Types text into a widget as key presses carrying each character, as an input method would
// deliver text the keyboard has no keys for.
void TypeText(QWidget* widget, const QString& text);

// Ends any modal window left open after this long, failing the test, so a broken test cannot
// hang the suite.
class ModalWatchdog {
public:
    ModalWatchdog();
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

private:
    QTimer m_timer;
};

// Tests on real windows: the Qt backend installed, a watchdog against windows left open.
class QtWindows : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    Backend* m_previous = nullptr;
    std::optional<ModalWatchdog> m_watchdog;
};

}  // namespace zyld::kit::test
