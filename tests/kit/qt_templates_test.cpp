/*
 * Opens five dialog templates in every language as Qt windows and compares each window with its
 * template: caption, control states, positions, icons and whether the texts fit. AllTemplates
 * pairs languages with dialog ids, and each pair becomes one test. The checks are queued with
 * WhenModal before DoModal is called, so they run inside the modal loop on the open window. They
 * end with Escape, which is what lets DoModal return.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "resources/dialog_templates.h"
#include "resources/language.h"
#include "resources/resource_ids.h"
#include "tests/kit/qt_support.h"
#include "ui/kit/dialog.h"
#include "ui/kit/module_context.h"
#include "ui/kit/qt/conversions.h"
#include "ui/text/resource_lookup.h"

namespace zyld::kit::test {
namespace {

struct TemplateCase {
    resources::Language language;
    int dialogId;
};

// GoogleTest allows only letters, digits and underscores in these names, and they must be unique
// in the suite. Language value 1 with dialog 200 gives "1_200".
std::string Name(const TemplateCase& c) {
    return std::to_string(static_cast<int>(c.language)) + "_" + std::to_string(c.dialogId);
}

// GoogleTest finds this function by its parameter type and uses it to print the case when a test
// fails.
void PrintTo(const TemplateCase& c, std::ostream* out) {
    *out << "dialog " << c.dialogId << " in language " << static_cast<int>(c.language);
}

std::vector<TemplateCase> AllTemplates() {
    std::vector<TemplateCase> cases;
    for (const resources::Language language : resources::kLanguages) {
        for (const int id :
             {resources::kIddSignature, resources::kIddNewId, resources::kIddPasswordPrompt,
              resources::kIddSelectExport, resources::kIddValidName}) {
            cases.push_back({language, id});
        }
    }
    return cases;
}

// Room the text of a control needs across: the text itself and what the style puts beside it.
int NeededWidth(const QAbstractButton& button) {
    // The '&' marks the shortcut letter and takes no room, so "&Save" is measured as "Save".
    // text() returns a copy, so the button keeps its mark.
    const int text = button.fontMetrics().horizontalAdvance(button.text().remove('&'));
    if (qobject_cast<const QCheckBox*>(&button) != nullptr ||
        qobject_cast<const QRadioButton*>(&button) != nullptr) {
        const QStyle* style = button.style();
        return text + style->pixelMetric(QStyle::PM_IndicatorWidth) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    }
    // Buttons without an indicator get 4 pixels beyond their text: a text 60 pixels wide needs a
    // button of at least 64.
    return text + 4;
}

// What a control shows must fit it: a clipped or overlapping text shows here first.
void ExpectTextFits(QWidget* widget, const std::string& where) {
    // A label can wrap, so what counts is the height its text needs at the width it has. A label
    // without text, such as one that shows an icon, matches none of the branches and is not
    // measured.
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && !label->text().isEmpty()) {
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << where << ": the text does not fit: " << label->text().toStdString();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        EXPECT_LE(NeededWidth(*button), button->width())
            << where << ": the text does not fit: " << button->text().toStdString();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()) + 8, group->width())
            << where << ": the title does not fit: " << group->title().toStdString();
    }
}

class EveryTemplate : public QtWindows, public testing::WithParamInterface<TemplateCase> {
protected:
    // The base class goes first, as it provides the application object and the backend. TearDown
    // undoes this in reverse and clears the icon source, so it does not stay set for later tests.
    void SetUp() override {
        QtWindows::SetUp();
        SetIconSource(text::LoadIconResource);
    }
    void TearDown() override {
        SetIconSource(nullptr);
        QtWindows::TearDown();
    }
};

TEST_P(EveryTemplate, OpensWithEveryControlAsTheTemplateSays) {
    const DialogTemplate* dialogTemplate =
        resources::FindDialogTemplate(GetParam().language, GetParam().dialogId);
    ASSERT_NE(dialogTemplate, nullptr);
    Dialog dialog(*dialogTemplate);
    // The captured references stay valid because DoModal, called below, runs this before it
    // returns. A failed ASSERT leaves only the lambda, before Escape is pressed; the dialog then
    // stays open until the watchdog of QtWindows ends it.
    WhenModal([&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), qt::ToQString(dialogTemplate->caption));
        for (std::size_t i = 0; i < dialogTemplate->controls.size(); ++i) {
            const ControlTemplate& control = dialogTemplate->controls[i];
            const std::string where =
                "control " + std::to_string(i) + " (id " + std::to_string(control.id) + ")";
            // Widgets are looked up by their position in the template, so controls that share an
            // id are still told apart.
            QWidget* widget = modal->findChild<QWidget*>(QStringLiteral("control-%1").arg(i));
            ASSERT_NE(widget, nullptr) << where;
            if (control.kind == ControlKind::BlackFrame) {
                // The dialog paints it; the surface over it takes the focus, not the mouse.
                EXPECT_TRUE(widget->testAttribute(Qt::WA_TransparentForMouseEvents)) << where;
                EXPECT_EQ(widget->focusPolicy(), Qt::StrongFocus) << where;
                continue;
            }
            EXPECT_EQ(widget->isVisible(), (control.style & kHidden) == 0) << where;
            EXPECT_EQ(widget->isEnabled(), (control.style & kDisabled) == 0) << where;
            EXPECT_TRUE(modal->rect().contains(widget->geometry())) << where << " lies outside";
            if (control.kind == ControlKind::Icon) {
                ASSERT_NE(qobject_cast<QLabel*>(widget), nullptr);
                EXPECT_FALSE(qobject_cast<QLabel*>(widget)->pixmap().isNull()) << where;
            }
            if (widget->isVisible()) ExpectTextFits(widget, where);
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryTemplate, testing::ValuesIn(AllTemplates()),
                         [](const auto& param) { return Name(param.param); });

}  // namespace
}  // namespace zyld::kit::test
