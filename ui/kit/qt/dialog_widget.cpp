/*
 * Shows a DialogWindow and its ControlState records as a QDialog with Qt widgets, and turns the
 * user's actions into the window's User calls. Construction makes a widget per control, pushes the
 * state into it and connects its signals; Tab order, radio groups and accessible names follow,
 * since they tie controls to one another. Later state changes arrive through ControlChanged and
 * RowChanged, which block the widget's signals so that a change does not come back as user input.
 * FitTexts settles the label heights and then sizes the dialog for the screen. The widgets keep
 * references to the window, which must outlive them.
 */
#include "ui/kit/qt/dialog_widget.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/kit/module_context.h"
#include "ui/kit/qt/conversions.h"
#include "ui/kit/qt/qt_canvas.h"

namespace zyld::kit::qt {
namespace {

// An edit without a limit of its own takes what the platform's edits take.
constexpr int kNoTextLimit = 32767;

// Names a slider action as a scroll code. Steps that raise the value count as down, so the minimum
// is Top and the maximum Bottom; a drag falls to the default and is reported as ThumbTrack.
ScrollCode CodeOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollCode::LineDown;
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollCode::LineUp;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollCode::PageDown;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollCode::PageUp;
        case QAbstractSlider::SliderToMinimum:
            return ScrollCode::Top;
        case QAbstractSlider::SliderToMaximum:
            return ScrollCode::Bottom;
        default:
            return ScrollCode::ThumbTrack;
    }
}

Qt::Alignment TextAlignment(const ControlState& control) {
    // Right wins when a control carries both flags.
    const Qt::Alignment horizontal = control.Has(kRightAligned) ? Qt::AlignRight
                                     : control.Has(kCentered)   ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
    return horizontal | Qt::AlignTop;
}

// Items are replaced only when they changed: the user's own pick arrives while the widget is
// still handling it.
void SetComboItems(QComboBox& combo, const ControlState& control) {
    // The comparison stops at the first difference, and a different count alone is enough to
    // refill the box.
    bool same = combo.count() == static_cast<int>(control.items.size());
    for (int i = 0; same && i < combo.count(); ++i) {
        same = combo.itemText(i) == ToQString(control.items[static_cast<std::size_t>(i)]);
    }
    if (!same) {
        combo.clear();
        for (const WString& item : control.items) combo.addItem(ToQString(item));
    }
    // Needed after a refill too: Qt makes the first item added to an empty box current, while the
    // state may select another item or, with -1, none.
    if (combo.currentIndex() != control.selected) combo.setCurrentIndex(control.selected);
    // Comes after the index, because choosing an item of an editable box overwrites its text with
    // the item's. The state's text is put back here.
    if (combo.isEditable() && combo.currentText() != ToQString(control.text)) {
        combo.setEditText(ToQString(control.text));
    }
}

void SetListColumns(QTreeWidget& list, const ControlState& control) {
    // One column is kept even when the state has none, so that the rows still have a place for
    // their first text.
    const int count = std::max<int>(1, static_cast<int>(control.columns.size()));
    list.setColumnCount(count);
    // Without columns the header stays empty rather than numbered.
    QStringList titles(count, QString());
    for (std::size_t i = 0; i < control.columns.size(); ++i) {
        titles[static_cast<qsizetype>(i)] = ToQString(control.columns[i].title);
    }
    list.setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(control.columns.size()); ++i) {
        list.setColumnWidth(i, control.columns[static_cast<std::size_t>(i)].width);
    }
}

QStringList RowTexts(const ListRow& row) {
    QStringList texts;
    for (const WString& text : row.texts) texts << ToQString(text);
    return texts;
}

// Only the texts that differ are converted and set: filling a list changes one column of a row
// at a time.
void SetRowTexts(QTreeWidgetItem& item, const ListRow& row) {
    const int texts = static_cast<int>(row.texts.size());
    // Runs over the longer of the two, so that cells the row no longer fills are blanked. A row of
    // two texts on an item of three columns compares the third cell with an empty view and clears
    // it.
    for (int column = 0; column < std::max(texts, item.columnCount()); ++column) {
        const QStringView text = column < texts
                                     ? QStringView(row.texts[static_cast<std::size_t>(column)])
                                     : QStringView();
        if (item.text(column) != text) item.setText(column, text.toString());
    }
}

// Rows are rebuilt only when their number changed, else updated in place: a click on a row
// arrives while the widget is still handling it.
void SetListRows(QTreeWidget& list, const ControlState& control) {
    if (list.topLevelItemCount() != static_cast<int>(control.rows.size())) {
        // This deletes the old items and with them the selection and the current item; the code
        // below sets both again from the state.
        list.clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(control.rows.size()));
        for (const ListRow& row : control.rows) items.append(new QTreeWidgetItem(RowTexts(row)));
        list.addTopLevelItems(items);
    }
    // Runs after a rebuild as well: the new items already have their texts, but not yet their
    // selection.
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list.topLevelItem(i);
        const ListRow& row = control.rows[static_cast<std::size_t>(i)];
        SetRowTexts(*item, row);
        if (item->isSelected() != row.selected) item->setSelected(row.selected);
    }
    const int mark = control.selectionMark;
    if (mark >= 0 && mark < list.topLevelItemCount() &&
        list.currentItem() != list.topLevelItem(mark)) {
        // NoUpdate moves just the current item. The default would also select it and drop the
        // selection set in the loop above.
        list.setCurrentItem(list.topLevelItem(mark), 0, QItemSelectionModel::NoUpdate);
    }
}

// Scrolled once the list is laid out: before it is shown its viewport has no size to scroll in.
void ScrollToShownRow(QTreeWidget& list, const ControlState& control) {
    // The list is the timer's context object, so a list destroyed before the timer fires cancels
    // the call and the captured reference is not used. The row number is copied, so the call
    // scrolls to the row asked for now.
    QTimer::singleShot(0, &list, [&list, row = control.shownRow] {
        // The item is null for a row of -1 or one that has gone by the time the timer fires, and
        // then nothing scrolls.
        if (QTreeWidgetItem* item = list.topLevelItem(row)) list.scrollToItem(item);
    });
}

// Declared ahead because FrameSurface installs it, while its body needs both FrameSurface and
// FrameAccessible to be complete.
QAccessibleInterface* FrameAccessibility(const QString& className, QObject* object);

// A frame the dialog paints on, such as the placement preview: see-through, so that the dialog's
// own painting shows, and letting the mouse through to the dialog; it takes the focus and hands
// the arrow keys to the dialog as steps of one pixel, ten with Shift.
class FrameSurface : public QWidget {
public:
    FrameSurface(QWidget* parent, DialogWindow& window, int id)
        : QWidget(parent), m_window(window), m_id(id) {
        // A static local runs its initializer once per process, so the factory is installed with
        // the first frame and not again with each further one.
        static const bool installed = [] {
            QAccessible::installFactory(FrameAccessibility);
            return true;
        }();
        (void)installed;
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // This admits focus by Tab. A click does not reach the frame, since the mouse passes
        // through it, so ClientMouse sets the focus for clicks.
        setFocusPolicy(Qt::StrongFocus);
    }

    // Looked up by id at each call; null when the window knows no control of that id, and the
    // accessibility factory then makes no interface.
    const ControlState* State() const { return m_window.Find(m_id); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // For example, Shift with Left gives a step of (-10, 0), and Down alone gives (0, 1).
        const int step = (event->modifiers() & Qt::ShiftModifier) != 0 ? 10 : 1;
        int dx = 0;
        int dy = 0;
        switch (event->key()) {
            case Qt::Key_Left:
                dx = -step;
                break;
            case Qt::Key_Right:
                dx = step;
                break;
            case Qt::Key_Up:
                dy = -step;
                break;
            case Qt::Key_Down:
                dy = step;
                break;
            default:
                // The base class ignores the key, so Qt hands it on to the parents. That is how
                // Enter and Escape pressed on a frame reach the dialog's keyPressEvent.
                QWidget::keyPressEvent(event);
                return;
        }
        m_window.UserArrowKey(m_id, dx, dy);
    }

    // The focus shows as a dotted line just inside the page's outline; the page stays white.
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus()) return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        // A one pixel pen draws one pixel beyond the rectangle's width and height, hence 3 on the
        // far sides against 2 on the near ones. In a frame 100 wide the line runs from pixel 2 to
        // pixel 97, which leaves two pixels free on both sides.
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    DialogWindow& m_window;
    int m_id;
};

// What a screen reader finds for a frame: a canvas named by the text beside it (the widget's
// accessible name), whose value is what the dialog says it shows.
class FrameAccessible : public QAccessibleWidget {
public:
    // The state pointer is kept for later calls, so the ControlState has to stay at its address
    // for as long as this interface lives.
    FrameAccessible(FrameSurface* frame, const ControlState* state)
        : QAccessibleWidget(frame, QAccessible::Canvas), m_state(state) {}

    // The value is read from the state when asked for, so it follows the dialog without a copy
    // here. The other kinds go to the base class, which takes the name from the widget's
    // accessible name.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return ToQString(m_state->accessibleValue);
        return QAccessibleWidget::text(kind);
    }

private:
    const ControlState* m_state;
};

QAccessibleInterface* FrameAccessibility(const QString&, QObject* object) {
    // FrameSurface has no Q_OBJECT macro, so qobject_cast cannot tell it from a plain QWidget and
    // dynamic_cast is used instead.
    auto* frame = dynamic_cast<FrameSurface*>(object);
    // Qt offers objects of other classes to the factory too; null tells it to look for an
    // interface elsewhere.
    if (frame == nullptr) return nullptr;
    const ControlState* state = frame->State();
    return state != nullptr ? new FrameAccessible(frame, state) : nullptr;
}

bool IsFrame(const ControlState& control) { return control.kind == ControlKind::BlackFrame; }

// Controls that show no text of their own, and so are named by the label before them.
bool TakesLabel(const ControlState& control) {
    switch (control.kind) {
        case ControlKind::Edit:
        case ControlKind::ComboBox:
        case ControlKind::ListView:
        case ControlKind::Slider:
            return true;
        default:
            return false;
    }
}

// Takes part in the Tab order: every control the user works with, the frames included.
bool TakesFocus(const ControlState& control) { return !control.IsStatic() || control.tabStop; }

// Tab reaches the controls the kit makes tab stops; the others the user works with take the
// focus by a click.
void ShowTabStop(QWidget& widget, const ControlState& control) {
    if (!TakesFocus(control)) {
        widget.setFocusPolicy(Qt::NoFocus);
    } else if (!control.tabStop) {
        widget.setFocusPolicy(Qt::ClickFocus);
    } else if (widget.focusPolicy() == Qt::ClickFocus) {
        // Undoes just the ClickFocus of the branch above, when a control becomes a tab stop again.
        // A widget's own policy, such as the WheelFocus of a combo box, is left as it is.
        widget.setFocusPolicy(Qt::StrongFocus);
    }
}

// Room the window system's frame and title take around a dialog on the screen.
constexpr QSize kWindowFrameAllowance{16, 48};

// The dialog's client area: it holds the controls, the dialog paints on it and takes the mouse
// on it.
class ClientArea : public QWidget {
public:
    explicit ClientArea(DialogWidget& dialog) : QWidget(&dialog), m_dialog(dialog) {
        // Without tracking, Qt sends moves only while a button is held; the dialog is told of
        // every move over its client area.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override { m_dialog.PaintClient(event); }
    // The mouse handlers do not call the base class, which would ignore the event and pass it to
    // the parent. The DialogWidget would then report the same press a second time through Mouse.
    void mousePressEvent(QMouseEvent* event) override {
        m_dialog.ClientMouse(MouseAction::ButtonDown, event->button(), event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        m_dialog.ClientMouse(MouseAction::Move, Qt::NoButton, event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        m_dialog.ClientMouse(MouseAction::ButtonUp, event->button(), event->position().toPoint());
    }

private:
    DialogWidget& m_dialog;
};

}  // namespace

QFont DialogFontOf(const DialogFont& font) {
    QFont qfont(ToQString(font.face));
    // QFont takes no point size of zero or less, so such a font falls back to 8 points.
    qfont.setPointSize(font.pointSize > 0 ? font.pointSize : 8);
    // The hint steers Qt to a sans serif substitute when the face is not installed.
    qfont.setStyleHint(QFont::SansSerif);
    return qfont;
}

BaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The width is the average of the 52 letters, rounded to the nearest pixel with integers only.
    // An alphabet 338 wide gives 338 / 26 = 13, then (13 + 1) / 2 = 7 for a true average of 6.5;
    // one 312 wide gives (12 + 1) / 2 = 6.
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}

DialogWidget::DialogWidget(DialogWindow& window, const QFont& font, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_window(window),
      m_client(new ClientArea(*this)) {
    setModal(true);
    // Set before the widgets are made, since ControlChanged measures the size hint of combo boxes,
    // and that depends on the font they inherit.
    setFont(font);
    setMouseTracking(true);
    setWindowTitle(ToQString(window.Caption()));
    const Size size = window.ClientSize();
    m_client->setFixedSize(size.width, size.height);
    for (const auto& control : window.Controls()) {
        QWidget* widget = MakeWidget(*control);
        // A null widget is stored as well, so that an index into m_widgets stays the index of the
        // same control in Controls(). The set-up steps below and ClientMouse rely on that.
        m_widgets.push_back(widget);
        if (widget == nullptr) continue;
        // Entered before ShowAll, because ControlChanged finds the widget through this map and
        // would otherwise do nothing.
        m_byState[control.get()] = widget;
        // Numbered by position in the control list, not by id: the third control is control-2,
        // even when one before it has no widget.
        widget->setObjectName(QStringLiteral("control-%1").arg(m_widgets.size() - 1));
        ShowAll(*control);
        Connect(*control, widget);
        // Statics let the mouse through to the dialog and never cover a control.
        if (control->IsStatic()) widget->lower();
    }
    // These steps need all the widgets to exist, as they link a control to others that may come
    // later in the list.
    SetUpTabOrder();
    SetUpRadioGroups();
    SetUpAccessibleNames();
    // The signal is application-wide, so it also tells of widgets in other windows and of null
    // when the application loses the focus. IdOf yields no id for those.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (const std::optional<int> id = IdOf(now)) m_window.UserFocus(*id);
        // The keyboard never works on a control the user cannot see.
        if (m_scroll != nullptr && now != nullptr && m_client->isAncestorOf(now)) {
            m_scroll->ensureWidgetVisible(now);
        }
    });
}

void DialogWidget::FitToScreen() {
    if (m_scroll != nullptr) return;  // laid out for the screen once
    // The parent's screen is asked first, since the dialog belongs with its parent; its own screen
    // counts when it has none.
    const QScreen* shown = parentWidget() != nullptr ? parentWidget()->screen() : screen();
    const QSize client = m_client->size();
    const QSize room =
        shown != nullptr ? shown->availableGeometry().size() - kWindowFrameAllowance : client;
    // On a screen with 1024 by 768 available the room is 1008 by 720. A client area of 900 by 700
    // fits and fixes the dialog's size; one of 900 by 1000 gets the scroll area below.
    if (client.width() <= room.width() && client.height() <= room.height()) {
        setFixedSize(client);
        return;
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes over the client area as its child. The client keeps the fixed size it
    // has, so the controls' coordinates do not change; the scroll area just moves it about.
    m_scroll->setWidget(m_client);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    // Scroll bars only where it must: the window grows no larger than its content with them.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    // Room for both bars, so that one bar does not hide content and so force the other. With bars
    // of 16, a client of 900 by 1000 makes 916 by 1016, which a room of 1008 by 720 cuts to 916 by
    // 720.
    const QSize whole = client + QSize(bar, bar);
    setMaximumSize(whole);
    // The lower bound of one pixel keeps the size positive on a screen smaller than the allowance
    // for the frame.
    resize(whole.boundedTo(room.expandedTo(QSize(1, 1))));
}

DialogWidget::~DialogWidget() = default;

// Null past the end of the list as well as for a control that has no widget.
QWidget* DialogWidget::ControlWidget(std::size_t index) const {
    return index < m_widgets.size() ? m_widgets[index] : nullptr;
}

// Lets the window lay out its texts again, lending it the labels' own measure: the height a text
// needs when wrapped to the control's width. Controls that are not labels answer 0. The lookup
// throws for a control without a widget, so the window may ask only about controls that have one.
void DialogWidget::FitTexts() {
    const bool moved = m_window.FitTexts([this](const ControlState& control) {
        const auto* label = qobject_cast<const QLabel*>(m_byState.at(&control));
        return label != nullptr ? label->heightForWidth(control.rect.Width()) : 0;
    });
    if (moved) {
        const Size size = m_window.ClientSize();
        m_client->setFixedSize(size.width, size.height);
    }
    // Called even when nothing moved, because the constructor sizes the client area alone and the
    // dialog around it gets its size here.
    FitToScreen();
}

QWidget* DialogWidget::MakeWidget(const ControlState& control) {
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            auto* button = new QPushButton(m_client);
            // With autoDefault a focused button answers Enter with its own click. Elsewhere an
            // Enter the focused widget leaves alone goes on to keyPressEvent and so to UserEnter.
            button->setAutoDefault(true);
            button->setDefault(control.kind == ControlKind::DefaultPushButton);
            return button;
        }
        case ControlKind::CheckBox:
            return new QCheckBox(m_client);
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(m_client);
            // All the radio buttons share one parent, so Qt's own exclusion would make a single
            // group of them.
            radio->setAutoExclusive(false);  // grouped as the template groups them
            return radio;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(m_client);
            if (control.Has(kPassword)) edit->setEchoMode(QLineEdit::Password);
            return edit;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(m_client);
            if (!control.Has(kComboDropList)) {
                // An editable box must not change its own contents: NoInsert keeps typed text from
                // becoming an item the state does not have, and without a completer the text stays
                // as the user typed it.
                combo->setEditable(true);
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->setCompleter(nullptr);
            }
            combo->setMaxVisibleItems(12);
            return combo;
        }
        case ControlKind::ListView: {
            auto* list = new QTreeWidget(m_client);
            // The tree serves as a flat list with columns, so it shows no branches and nothing
            // expands.
            list->setRootIsDecorated(false);
            list->setItemsExpandable(false);
            // Lets the view take one row's height for all of them instead of measuring each, which
            // matters in long lists.
            list->setUniformRowHeights(true);
            list->setAllColumnsShowFocus(true);
            list->setSelectionMode(control.Has(kSingleSelection)
                                       ? QAbstractItemView::SingleSelection
                                       : QAbstractItemView::ExtendedSelection);
            // Otherwise the last column would grow to fill the list and lose the width the state
            // gives it.
            list->header()->setStretchLastSection(false);
            list->setEditTriggers(QAbstractItemView::NoEditTriggers);
            // Mouse events of a list go to its viewport, so the filter for double clicks sits
            // there. The map leads from the viewport back to the control's id.
            list->viewport()->installEventFilter(this);
            m_listViewports[list->viewport()] = control.id;
            return list;
        }
        case ControlKind::Slider: {
            auto* slider = new QSlider(Qt::Horizontal, m_client);
            slider->setTickPosition(QSlider::NoTicks);
            slider->setPageStep(1);
            return slider;
        }
        case ControlKind::Text: {
            auto* label = new QLabel(m_client);
            // Wrapping is also what makes heightForWidth meaningful in FitTexts.
            label->setWordWrap(true);
            label->setAlignment(TextAlignment(control));
            return label;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(m_client);
        case ControlKind::Icon: {
            auto* picture = new QLabel(m_client);
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Without an icon the label stays, empty, and keeps its place in the list of widgets.
            if (const std::optional<Bitmap> icon = LoadIcon(control.source->iconId)) {
                QPixmap pixmap = QPixmap::fromImage(ToQImage(*icon));
                const QSize room(control.rect.Width(), control.rect.Height());
                // Pictures are shrunk but not enlarged: one of 48 by 48 in a room of 32 by 32
                // becomes 32 by 32, while one of 16 by 16 stays as it is.
                if (pixmap.width() > room.width() || pixmap.height() > room.height()) {
                    pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                }
                picture->setPixmap(pixmap);
            }
            return picture;
        }
        case ControlKind::BlackFrame:
            return new FrameSurface(m_client, m_window, control.id);
    }
    return nullptr;
}

// Brings a new widget to its control's state through the same path as later changes. The order
// matters: columns come before the rows that fill them, and rows before the one to scroll to. An
// accessible value is not announced here, since nothing has changed yet.
void DialogWidget::ShowAll(const ControlState& control) {
    for (const ControlAspect aspect :
         {ControlAspect::Geometry, ControlAspect::Text, ControlAspect::Items,
          ControlAspect::Columns, ControlAspect::Rows, ControlAspect::ShownRow,
          ControlAspect::Range, ControlAspect::Check, ControlAspect::TextLimit,
          ControlAspect::TabStop, ControlAspect::Enabled, ControlAspect::Visible}) {
        ControlChanged(control, aspect);
    }
}

// Connects signals that stand for the user's own actions. The lambdas carry the control's id, and
// having this object as context they end with the dialog.
void DialogWidget::Connect(const ControlState& control, QWidget* widget) {
    const int id = control.id;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // The clicked signal comes from the mouse, the keyboard and click(), but not from
        // setChecked, so showing a state does not count as a click.
        connect(button, &QAbstractButton::clicked, this, [this, id] { m_window.UserClick(id); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // The textEdited signal is silent on setText, so it reports typing alone.
        connect(edit, &QLineEdit::textEdited, this,
                [this, id](const QString& text) { m_window.UserEditText(id, FromQString(text)); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Unlike currentIndexChanged, activated comes only from the user, and also when the same
        // item is picked again.
        connect(combo, &QComboBox::activated, this,
                [this, id](int index) { m_window.UserSelectItem(id, index); });
        if (QLineEdit* field = combo->lineEdit()) {
            connect(field, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                m_window.UserEditText(id, FromQString(text));
            });
        }
    } else if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, id, list] {
            const QList<QTreeWidgetItem*> selected = list->selectedItems();
            // One row is reported even when several are selected, and -1 when none is.
            m_window.UserSelectRow(
                id, selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front()));
        });
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        // Qt sends actionTriggered before the value changes, so the code is kept for the
        // valueChanged that follows. Pressing Right at 4 stores LineDown, then reports LineDown
        // with 5, and the exchange resets the code to ThumbTrack.
        connect(slider, &QAbstractSlider::actionTriggered, this,
                [this](int action) { m_scrollCode = CodeOf(action); });
        connect(slider, &QAbstractSlider::valueChanged, this, [this, id](int value) {
            m_window.UserScroll(id, std::exchange(m_scrollCode, ScrollCode::ThumbTrack), value);
        });
        // A drag ends with a message of its own that carries the final value, even when the value
        // did not change at the release.
        connect(slider, &QAbstractSlider::sliderReleased, this, [this, id, slider] {
            m_window.UserScroll(id, ScrollCode::EndTrack, slider->value());
        });
    }
}

void DialogWidget::SetUpTabOrder() {
    const auto& controls = m_window.Controls();
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* widget = m_widgets[i];
        if (widget == nullptr || !TakesFocus(*controls[i])) continue;
        // Chains each widget to the last one that takes part, so in a list of edit, label, edit
        // the second edit follows the first directly.
        if (previous != nullptr) setTabOrder(previous, widget);
        previous = widget;
    }
    // A label labels the control right after it, and its mnemonic moves there, when that
    // control has no text of its own: screen readers then name each control by its own label,
    // not by a note or an introduction that happens to stand before it.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(m_widgets[i]);
        // Icons are shown in a QLabel too, so the kind has to be checked as well.
        if (label == nullptr || controls[i]->kind != ControlKind::Text) continue;
        const std::size_t next = i + 1;
        if (next < controls.size() && m_widgets[next] != nullptr && TakesLabel(*controls[next])) {
            label->setBuddy(m_widgets[next]);
        }
        // ShowAll set this text before the label could have a buddy, and the buddy decides whether
        // the mnemonic is kept, so the text is set once more.
        ControlChanged(*controls[i], ControlAspect::Text);
    }
}

// Each group of radio buttons, as the kit groups them, in an exclusive button group that keeps
// one of them checked on screen, as the kit does.
void DialogWidget::SetUpRadioGroups() {
    for (const auto& control : m_window.Controls()) {
        if (control->kind != ControlKind::RadioButton) continue;
        const std::vector<ControlState*> members = m_window.RadioGroup(*control);
        // The group is built when the loop meets its first member; the others are passed over, or
        // each would get a button group of its own.
        if (members.front() != control.get()) continue;
        auto* buttons = new QButtonGroup(this);
        buttons->setExclusive(true);
        for (const ControlState* member : members) {
            auto* radio = qobject_cast<QRadioButton*>(m_byState.at(member));
            buttons->addButton(radio);
            // The filter catches the arrow keys before the button's own handling, so that
            // MoveInRadioGroup decides where they lead.
            radio->installEventFilter(this);
            m_radios[radio] = member;
        }
    }
}

// Moves from a radio button to its neighbour in the kit's group, by one step forward for Down or
// Right and back for Up or Left. True means the key is used up; false, for other keys or an
// unknown button, leaves it to Qt.
bool DialogWidget::MoveInRadioGroup(QRadioButton* from, int key) {
    const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
                     : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                                 : 0;
    const auto radio = m_radios.find(from);
    if (step == 0 || radio == m_radios.end()) return false;
    const ControlState& next = m_window.RadioNeighbour(*radio->second, step);
    // The neighbour is the button itself, so there is nowhere to go. The key still counts as
    // handled, which keeps Qt from moving the focus on its own.
    if (&next == radio->second) return true;
    auto* button = qobject_cast<QRadioButton*>(m_byState.at(&next));
    button->setFocus(Qt::TabFocusReason);
    // Uses click rather than setChecked so that the clicked signal tells the window, as for a pick
    // with the mouse.
    if (!button->isChecked()) button->click();
    return true;
}

// Controls without a text of their own are named for screen readers by the text that tells the
// user what they are: a list by the title of the group around it, a frame by the text beside it,
// an edit, combo box or slider by the label before it.
void DialogWidget::SetUpAccessibleNames() {
    const auto& controls = m_window.Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlState& control = *controls[i];
        const ControlState* namer = nullptr;
        switch (control.kind) {
            case ControlKind::ListView:
                namer = EnclosingGroup(i);
                break;
            case ControlKind::BlackFrame:
                namer = LabelBeside(i);
                break;
            case ControlKind::Edit:
            case ControlKind::ComboBox:
            case ControlKind::Slider:
                namer = LabelBefore(i);
                break;
            default:
                break;
        }
        if (namer != nullptr && m_widgets[i] != nullptr) {
            m_widgets[i]->setAccessibleName(WithoutMnemonic(namer->text));
        }
    }
}

// Picks the smallest group box by area that holds the control's whole rectangle; shared edges
// count as inside. For nested boxes of 400 by 300 and 180 by 100 the inner one wins, and of two
// with equal areas the first in the list. Null when there is none.
const ControlState* DialogWidget::EnclosingGroup(std::size_t index) const {
    const Rect& inner = m_window.Controls()[index]->rect;
    const ControlState* smallest = nullptr;
    for (const auto& control : m_window.Controls()) {
        const Rect& outer = control->rect;
        if (control->kind != ControlKind::GroupBox || outer.left > inner.left ||
            outer.top > inner.top || outer.right < inner.right || outer.bottom < inner.bottom) {
            continue;
        }
        if (smallest == nullptr ||
            outer.Width() * outer.Height() < smallest->rect.Width() * smallest->rect.Height()) {
            smallest = control.get();
        }
    }
    return smallest;
}

// Picks the text that ends at or before the frame's left edge and shares the most height with it.
// For a frame from 10 to 110, a text from 10 to 30 overlaps by 20 and one from 40 to 100 by 60, so
// the second wins. A text wholly above or below has no positive overlap and is not taken; with no
// match the label before the frame serves.
const ControlState* DialogWidget::LabelBeside(std::size_t index) const {
    const Rect& frame = m_window.Controls()[index]->rect;
    const ControlState* best = nullptr;
    int bestOverlap = 0;
    for (const auto& control : m_window.Controls()) {
        if (control->kind != ControlKind::Text || control->rect.right > frame.left) continue;
        const int overlap =
            std::min(control->rect.bottom, frame.bottom) - std::max(control->rect.top, frame.top);
        if (overlap > bestOverlap) {
            best = control.get();
            bestOverlap = overlap;
        }
    }
    return best != nullptr ? best : LabelBefore(index);
}

const ControlState* DialogWidget::LabelBefore(std::size_t index) const {
    const auto& controls = m_window.Controls();
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping, and
    // the first control in the list finds no label.
    for (std::size_t i = index; i-- > 0;) {
        if (controls[i]->kind == ControlKind::Text) return controls[i].get();
        // A control that takes the focus ends the search, since a label before it belongs to that
        // control and not to this one.
        if (TakesFocus(*controls[i])) break;
    }
    return nullptr;
}

void DialogWidget::ControlChanged(const ControlState& control, ControlAspect aspect) {
    const auto found = m_byState.find(&control);
    if (found == m_byState.end()) return;
    // The dialog paints frames itself.
    if (IsFrame(control)) update();
    QWidget* widget = found->second;
    // Setters such as setValue emit the same signals as the user's actions, and the handlers made
    // in Connect would report them to the window. The block lasts until the function returns.
    const QSignalBlocker blocker(widget);
    switch (aspect) {
        case ControlAspect::Geometry: {
            QRect rect = ToQRect(control.rect);
            if (qobject_cast<QComboBox*>(widget) != nullptr) {
                // A combo box gets at least the height its style asks for: a rectangle 14 high
                // with a hint of 25 becomes 25. The state's rectangle is left alone.
                rect.setHeight(std::max(rect.height(), widget->sizeHint().height()));
            }
            widget->setGeometry(rect);
            break;
        }
        case ControlAspect::Text:
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                button->setText(ToQString(control.text));
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                // An icon's label is left out, because setting a text would remove its picture.
                if (control.kind == ControlKind::Text) {
                    label->setText(label->buddy() != nullptr ? ToQString(control.text)
                                                             : WithoutMnemonic(control.text));
                }
            } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                group->setTitle(ToQString(control.text));
            } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                // An equal text is left alone, as setText moves the cursor to the end and would
                // disturb someone typing in the middle.
                if (edit->text() != ToQString(control.text)) {
                    // Raised first, since QLineEdit cuts a text to its maximum length: a text of
                    // 14 in an edit limited to 10 lifts the limit to 14.
                    edit->setMaxLength(
                        std::max(edit->maxLength(), static_cast<int>(control.text.size())));
                    edit->setText(ToQString(control.text));
                }
            } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                if (combo->isEditable() && combo->currentText() != ToQString(control.text)) {
                    combo->setEditText(ToQString(control.text));
                }
            }
            break;
        case ControlAspect::Items:
            if (auto* combo = qobject_cast<QComboBox*>(widget)) SetComboItems(*combo, control);
            break;
        case ControlAspect::Columns:
            if (auto* list = qobject_cast<QTreeWidget*>(widget)) SetListColumns(*list, control);
            break;
        case ControlAspect::Rows:
            if (auto* list = qobject_cast<QTreeWidget*>(widget)) SetListRows(*list, control);
            break;
        case ControlAspect::ShownRow:
            if (auto* list = qobject_cast<QTreeWidget*>(widget)) ScrollToShownRow(*list, control);
            break;
        case ControlAspect::Range:
            if (auto* slider = qobject_cast<QSlider*>(widget)) {
                // The range goes first, as setValue clamps to it: moving from 0..10 to 0..100 with
                // position 50 would otherwise stop at 10.
                slider->setRange(control.rangeMin, control.rangeMax);
                slider->setValue(control.position);
            }
            break;
        case ControlAspect::Check:
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                // Push buttons come through here too and stay uncheckable, so that the setChecked
                // below has no effect on them.
                button->setCheckable(control.kind == ControlKind::CheckBox ||
                                     control.kind == ControlKind::RadioButton);
                // Qt ignores the unchecking of the checked button in an exclusive group; it gives
                // way when another member is checked.
                button->setChecked(control.check == kChecked);
            }
            break;
        case ControlAspect::TabStop:
            ShowTabStop(*widget, control);
            break;
        case ControlAspect::TextLimit:
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                // A limit of zero or less means none. With a limit of 5 and a text of 8 in the
                // state, the edit gets 8.
                const int limit = control.textLimit > 0 ? control.textLimit : kNoTextLimit;
                // A longer text the program set stays whole, as the platform's edits keep it.
                edit->setMaxLength(std::max(limit, static_cast<int>(control.text.size())));
            }
            break;
        case ControlAspect::Enabled:
            widget->setEnabled(control.enabled);
            break;
        case ControlAspect::Visible:
            widget->setVisible(control.visible);
            break;
        case ControlAspect::ExtendedStyle:
            break;
        case ControlAspect::AccessibleValue: {
            // This goes to the accessibility layer directly and is not a signal, so the blocker
            // above does not hold it back.
            QAccessibleValueChangeEvent changed(widget, ToQString(control.accessibleValue));
            QAccessible::updateAccessibility(&changed);
            break;
        }
    }
}

// Takes over the change of a single row without walking the whole list, which keeps filling a long
// list cheap. The row has to be a valid index into the control's rows as they stand after the
// change.
void DialogWidget::RowChanged(const ControlState& control, int row, RowChange change) {
    const auto found = m_byState.find(&control);
    auto* list = found != m_byState.end() ? qobject_cast<QTreeWidget*>(found->second) : nullptr;
    if (list == nullptr) return;
    const QSignalBlocker blocker(list);
    const int shown = list->topLevelItemCount();
    const int rows = static_cast<int>(control.rows.size());
    const ListRow& state = control.rows[static_cast<std::size_t>(row)];
    // Holds when the widget lacks exactly this one row, for example 4 shown against 5 in the
    // state. With any other difference the rows no longer match by index.
    if (change == RowChange::Inserted && shown + 1 == rows) {
        list->insertTopLevelItem(row, new QTreeWidgetItem(RowTexts(state)));
        // A new item is unselected; asking the selection about it costs as much as the insertion.
        if (state.selected) list->topLevelItem(row)->setSelected(true);
    } else if (change == RowChange::TextChanged && shown == rows) {
        SetRowTexts(*list->topLevelItem(row), state);
    } else {
        // For other changes, or when the counts do not fit, the whole list is compared with the
        // state and rebuilt if its length differs.
        SetListRows(*list, control);
    }
}

void DialogWidget::CaptionChanged() { setWindowTitle(ToQString(m_window.Caption())); }

void DialogWidget::IconChanged() {
    // A window without an icon leaves the one shown before.
    if (m_window.Icon()) setWindowIcon(QPixmap::fromImage(ToQImage(*m_window.Icon())));
}

void DialogWidget::FocusChanged() {
    const ControlState* control = m_window.Find(m_window.FocusId());
    const auto found = control != nullptr ? m_byState.find(control) : m_byState.end();
    // When the focus really moves, the focusChanged handler reports the same id back to the
    // window. A focus id without a control or a widget leaves the focus where it is.
    if (found != m_byState.end()) found->second->setFocus(Qt::OtherFocusReason);
}

void DialogWidget::Redraw(const Rect& area, bool, bool now) {
    // Qt composes every paint off-screen, so there is no flicker to spare by not erasing.
    if (now) {
        m_client->repaint(ToQRect(area));
    } else {
        m_client->update(ToQRect(area));
    }
}

void DialogWidget::PostClose() {
    // Waits for the event loop, so that the code asking for the close finishes first. The request
    // lapses if the dialog is destroyed before then.
    QTimer::singleShot(0, this, [this] { m_window.UserClose(); });
}

void DialogWidget::Ended() { done(m_window.Result()); }

// QDialog would close here by itself. The window is asked instead, and the dialog goes away when
// Ended is called.
void DialogWidget::reject() { m_window.UserEscape(); }

void DialogWidget::PaintClient(QPaintEvent* event) {
    QPainter painter(m_client);
    // A pen of width 0 is cosmetic: it draws one pixel wide whatever the scale.
    painter.setPen(QPen(Qt::black, 0));
    for (const auto& control : m_window.Controls()) {
        if (control->kind == ControlKind::BlackFrame && control->visible) {
            // The pen covers one pixel more than the rectangle's size, so a frame 50 wide at 10 is
            // drawn with 49 and covers pixels 10 to 59.
            painter.drawRect(ToQRect(control->rect).adjusted(0, 0, -1, -1));
        }
    }
    // The dialog paints after the outlines and so may draw over them; it is given the area that
    // needs painting.
    QtPaintContext paint(painter, m_window, FromQRect(event->rect()));
    m_window.Paint(paint);
}

// Takes a position in client coordinates. Moves pass whatever the button, while presses and
// releases count for the left button alone.
void DialogWidget::ClientMouse(MouseAction action, Qt::MouseButton button, QPoint at) {
    if (action != MouseAction::Move && button != Qt::LeftButton) return;
    if (action == MouseAction::ButtonDown) {
        // A click on a frame gives it the focus, as the mouse passes through it to the dialog.
        const auto& controls = m_window.Controls();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            // A hidden frame keeps its geometry, so it has to be ruled out by its visibility.
            if (IsFrame(*controls[i]) && m_widgets[i] != nullptr && m_widgets[i]->isVisible() &&
                m_widgets[i]->geometry().contains(at)) {
                m_widgets[i]->setFocus(Qt::MouseFocusReason);
            }
        }
    }
    // Comes after the focus change, so that the window can learn of the new focus before it
    // handles the press.
    m_window.UserMouse(action, {at.x(), at.y()});
}

// What reaches the dialog outside its client area, such as a test's click on the window.
void DialogWidget::Mouse(MouseAction action, QMouseEvent* event) {
    // The mapping takes in how far the client area is scrolled: with 100 pixels scrolled down, a
    // point at 20 in the dialog is at 120 in the client area.
    ClientMouse(action, event->button(), m_client->mapFrom(this, event->position().toPoint()));
}

void DialogWidget::mousePressEvent(QMouseEvent* event) { Mouse(MouseAction::ButtonDown, event); }

void DialogWidget::mouseMoveEvent(QMouseEvent* event) { Mouse(MouseAction::Move, event); }

void DialogWidget::mouseReleaseEvent(QMouseEvent* event) { Mouse(MouseAction::ButtonUp, event); }

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is masked out, so that Enter on the keypad counts as unmodified.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        m_window.UserEscape();
    } else if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        m_window.UserEnter();
    } else {
        QDialog::keyPressEvent(event);
    }
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // The window decides whether the dialog may close: it is asked unless it has ended already,
    // and if it has not ended afterwards the event is refused and the dialog stays open.
    if (!m_window.Ended()) m_window.UserClose();
    event->setAccepted(m_window.Ended());
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && m_radios.contains(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrows with Shift, Ctrl or Alt are not steps within the group and go on to Qt.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            MoveInRadioGroup(static_cast<QRadioButton*>(watched), key->key())) {
            return true;
        }
    }
    const auto list = m_listViewports.find(watched);
    if (list != m_listViewports.end() && event->type() == QEvent::MouseButtonDblClick) {
        auto* tree = qobject_cast<QTreeWidget*>(watched->parent());
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is relative to the viewport, which is what indexAt expects. A double click
        // below the last row gives an invalid index and is reported as -1.
        const QModelIndex index = tree->indexAt(mouse->position().toPoint());
        m_window.UserDoubleClick(list->second, index.isValid() ? index.row() : -1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Climbs from the widget to its parents, because the focus may sit on an inner part: the line edit
// inside an editable combo box leads to the box and its id. The climb ends at the dialog itself
// or, for a widget of another window, at null, and then there is no id.
std::optional<int> DialogWidget::IdOf(const QWidget* widget) const {
    for (; widget != nullptr && widget != this; widget = widget->parentWidget()) {
        for (const auto& [state, shown] : m_byState) {
            if (shown == widget) return state->id;
        }
    }
    return std::nullopt;
}

}  // namespace zyld::kit::qt
