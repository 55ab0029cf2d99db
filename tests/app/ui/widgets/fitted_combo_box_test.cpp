// A picker as wide as its choices asks for the width Qt's own AdjustToContents would, follows its
// choices as they change, and leaves its pop-up list unbuilt until it is opened.

#include "app/ui/widgets/eliding_combo_box.h"
#include "app/ui/widgets/fitted_combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStandardItemModel>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using namespace orvanta::ui;

namespace {

// A plain QComboBox given the same choices is the yardstick, so the expected size comes from the
// font and style in use and no pixel count is written down.
QSize qtsOwnHint(const QStringList& items, int minimumCharacters = 0)
{
    QComboBox reference;
    reference.setMinimumContentsLength(minimumCharacters);
    reference.addItems(items);
    reference.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return reference.sizeHint();
}

// Looks among the picker's children, at any depth, for an item view. Asking picker.view() instead
// would build the list and so spoil the answer.
bool popupBuilt(const QComboBox& picker)
{
    return picker.findChild<QAbstractItemView*>() != nullptr;
}

TEST(FittedComboBox, AsksForTheWidthOfItsWidestChoiceAsQtWould)
{
    const QString longest = QStringLiteral("Spese condominiali straordinarie del secondo semestre");
    // No choices, one short choice, the widest in the middle so that neither the first nor the
    // last gives the answer, and text beyond ASCII.
    const std::vector<QStringList> cases = {
        {},
        {QStringLiteral("a")},
        {QStringLiteral("Casa"), longest, QStringLiteral("Spesa")},
        {QStringLiteral("€ – euro"), QStringLiteral("USD"), QStringLiteral("Ünïcödé ñame")},
    };
    for (const QStringList& items : cases) {
        SCOPED_TRACE(items.join(u'|').toStdString());
        FittedComboBox picker;
        picker.addItems(items);
        EXPECT_EQ(picker.sizeHint(), qtsOwnHint(items));
        ElidingComboBox eliding;
        eliding.addItems(items);
        // The eliding picker is measured against a reference with the same minimum of characters;
        // with the default of 0 the two could differ for short or no choices.
        EXPECT_EQ(eliding.sizeHint(), qtsOwnHint(items, ElidingComboBox::minimumCharacters));
    }
}

TEST(FittedComboBox, FollowsItsChoicesAsTheyChange)
{
    const QString longName = QStringLiteral("Assicurazione auto e moto con la polizza furto e incendio");
    FittedComboBox picker;
    picker.addItems({QStringLiteral("Casa"), QStringLiteral("Spesa")});
    const int narrow = picker.sizeHint().width();

    picker.addItem(longName);
    const int wide = picker.sizeHint().width();
    EXPECT_GT(wide, narrow);
    EXPECT_EQ(picker.sizeHint(), qtsOwnHint({QStringLiteral("Casa"), QStringLiteral("Spesa"), longName}));

    // The widest choice shrinks in place, so the width has to come back down: a maximum that only
    // ever grew would pass the step before and fail here.
    picker.setItemText(2, QStringLiteral("Auto"));
    EXPECT_EQ(picker.sizeHint().width(), narrow);
    picker.setItemText(0, longName);
    EXPECT_EQ(picker.sizeHint().width(), wide);
    picker.removeItem(0);
    EXPECT_EQ(picker.sizeHint().width(), narrow);
    picker.clear();
    EXPECT_EQ(picker.sizeHint(), qtsOwnHint({}));

    // A model set later is followed too.
    auto* model = new QStandardItemModel(&picker);
    picker.setModel(model);
    // The new model has no rows yet, so this is the width without choices, whatever the earlier
    // model held.
    const int empty = picker.sizeHint().width();
    model->appendRow(new QStandardItem(longName));
    EXPECT_GT(picker.sizeHint().width(), empty);
    model->item(0)->setText(QStringLiteral("Casa"));
    EXPECT_LT(picker.sizeHint().width(), wide);
}

TEST(FittedComboBox, ThePopupListIsBuiltWhenFirstOpened)
{
    QWidget window;
    auto* fitted = new FittedComboBox(&window);
    auto* eliding = new ElidingComboBox(&window);
    for (QComboBox* picker : {static_cast<QComboBox*>(fitted), static_cast<QComboBox*>(eliding)}) {
        picker->addItems({QStringLiteral("Casa"), QStringLiteral("Spesa"), QStringLiteral("Viaggi")});
        // Set while there is no list yet; the list built later must still open on row 1.
        picker->setCurrentIndex(1);
    }
    window.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(popupBuilt(*fitted));
    EXPECT_FALSE(popupBuilt(*eliding));

    eliding->showPopup();
    // This must come before the calls to view() below, which would build a missing list themselves
    // and hide the failure.
    ASSERT_TRUE(popupBuilt(*eliding));
    EXPECT_EQ(eliding->view()->model()->rowCount(), 3);
    EXPECT_EQ(eliding->view()->currentIndex().row(), 1);
    eliding->hidePopup();
}

} // namespace
