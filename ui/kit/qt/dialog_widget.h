#pragma once

#include <QDialog>
#include <QFont>
#include <map>
#include <optional>

#include "ui/kit/dialog_window.h"

class QAbstractButton;
class QButtonGroup;
class QRadioButton;
class QScrollArea;

namespace zyld::kit::qt {

// The font a template names, and the dialog base units it gives: the average width of the
// letters and the height of a line, as the platform the templates were made for computes them.
QFont DialogFontOf(const DialogFont& font);
BaseUnits BaseUnitsOf(const QFont& font);

// A real window for a running dialog: one widget per control, laid out from the kit's state
// and kept in step with it; the user's input goes to the kit.
class DialogWidget : public QDialog, public WindowPeer {
public:
    DialogWidget(DialogWindow& window, const QFont& font, QWidget* parent);
    ~DialogWidget() override;

    // The widget of the template's control at this index. Frames are see-through surfaces that
    // take the focus; the dialog paints them itself.
    QWidget* ControlWidget(std::size_t index) const;
    // The layout step: every static text gets the lines it needs in the dialog's font (the
    // kit's FitTexts), and the dialog grows by the difference; then the window is fitted to the
    // screen (FitToScreen).
    void FitTexts();

    // The client area, which holds the controls: the dialog paints on it and takes the mouse on
    // it, in its coordinates.
    void PaintClient(QPaintEvent* event);
    void ClientMouse(MouseAction action, Qt::MouseButton button, QPoint at);

    void ControlChanged(const ControlState& control, ControlAspect aspect) override;
    void RowChanged(const ControlState& control, int row, RowChange change) override;
    void CaptionChanged() override;
    void IconChanged() override;
    void FocusChanged() override;
    void Redraw(const Rect& area, bool erase, bool now) override;
    void PostClose() override;
    void Ended() override;

public:
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeWidget(const ControlState& control);
    void Connect(const ControlState& control, QWidget* widget);
    void SetUpTabOrder();
    void SetUpRadioGroups();
    void SetUpAccessibleNames();
    const ControlState* EnclosingGroup(std::size_t index) const;
    const ControlState* LabelBeside(std::size_t index) const;
    const ControlState* LabelBefore(std::size_t index) const;
    // The arrow keys move through a group, checking the button they reach.
    bool MoveInRadioGroup(QRadioButton* from, int key);
    void ShowAll(const ControlState& control);
    std::optional<int> IdOf(const QWidget* widget) const;
    void Mouse(MouseAction action, QMouseEvent* event);
    // After the layout: a client area larger than the screen's work area scrolls inside a window
    // that fits it.
    void FitToScreen();

    DialogWindow& m_window;
    QWidget* m_client;
    QScrollArea* m_scroll = nullptr;  // only on a screen too small for the client area
    std::vector<QWidget*> m_widgets;  // by template index
    std::map<const ControlState*, QWidget*> m_byState;
    std::map<const QObject*, int> m_listViewports;
    std::map<const QObject*, const ControlState*> m_radios;
    ScrollCode m_scrollCode = ScrollCode::ThumbTrack;
};

}  // namespace zyld::kit::qt
