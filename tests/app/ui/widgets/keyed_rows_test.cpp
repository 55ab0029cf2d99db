/*
 * Checks how a keyed row model announces a new snapshot to its views: as separate row signals, or
 * as one reset when too much differs. A string becomes rows, setRows hands them to the model, and
 * an Observer replays the signals on its own copy, which must then spell the new string. The table
 * pins the exact signals, the random rounds compare only the copy, and the last test puts a
 * selection model in the observer's place. An Observer must exist before the setRows it is to
 * record, and it reads the model from inside the signals.
 */
#include "app/ui/widgets/keyed_rows.h"
#include "tests/app/support/app_test_support.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QStringList>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace orvanta::ui;

namespace {

// A row's id is its letter in lower case; its text the letter as written, so "abC" keeps the ids of
// "abc" with the third row changed.
struct Letter {
    char id;
    char text;
    // Both fields count, so {c, c} and {c, C} are unequal although they share an id: that is a
    // changed row, not a replaced one.
    bool operator==(const Letter&) const = default;
};

// The texts used here hold a letter at most once, whatever its case, which keeps the ids within
// one snapshot unique.
std::vector<Letter> letters(const std::string& text)
{
    std::vector<Letter> rows;
    for (const char c : text)
        rows.push_back({static_cast<char>(std::tolower(c)), c});
    return rows;
}

class LettersModel : public KeyedRows<Letter> {
public:
    // A valid parent has no columns because the rows form a flat list without children.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const Letter& letter = row(index.row());
        return QString(QChar(index.column() == 0 ? letter.id : letter.text));
    }
};

// What a view learns from the signals: a copy of the texts kept up to date by them alone, and the
// signals themselves in a short notation ("-2..3" removed, "+0..0" inserted, "~1..1" changed, "reset").
class Observer {
public:
    // The slots capture this and are tied to the model alone, so the model may change its rows
    // only while the observer lives.
    explicit Observer(LettersModel& model)
        : model_(model)
    {
        reread();
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            log_ << QStringLiteral("-%1..%2").arg(first).arg(last);
            // The signal's last row is included but erase stops before its end, hence the + 1:
            // "-2..3" turns "abcdef" into "abef".
            texts_.erase(texts_.begin() + first, texts_.begin() + last + 1);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            log_ << QStringLiteral("+%1..%2").arg(first).arg(last);
            // Rows go in from the lowest up, so each lands at its final place: for "+3..4" on
            // "abcdef", x goes in at 3 and then y at 4. The texts come from the model, which must
            // already hold the new rows when it signals.
            for (int i = first; i <= last; ++i)
                texts_.insert(texts_.begin() + i, textAt(i));
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                log_ << QStringLiteral("~%1..%2").arg(topLeft.row()).arg(bottomRight.row());
                // A changed row is announced across its full width, from column 0 to the last, so
                // that a view repaints every cell.
                EXPECT_EQ(topLeft.column(), 0);
                EXPECT_EQ(bottomRight.column(), model_.columnCount() - 1);
                for (int i = topLeft.row(); i <= bottomRight.row(); ++i)
                    texts_[static_cast<std::size_t>(i)] = textAt(i);
            });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] {
            log_ << QStringLiteral("reset");
            reread();
        });
    }

    QString log() const { return log_.join(QLatin1Char(' ')); }
    void clearLog() { log_.clear(); }
    std::string texts() const { return texts_; }

private:
    char textAt(int row) const { return model_.data(model_.index(row, 1)).toString().at(0).toLatin1(); }
    void reread()
    {
        texts_.clear();
        for (int i = 0; i < model_.rowCount(); ++i)
            texts_ += textAt(i);
    }

    LettersModel& model_;
    std::string texts_;
    QStringList log_;
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores. The expected text lists the signals in the order they are sent.
struct EditCase {
    const char* name;
    std::string before;
    std::string after;
    QString expected;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeyedRowsEdits : public ::testing::TestWithParam<EditCase> { };

TEST_P(KeyedRowsEdits, SignalOnlyWhatChanged)
{
    const EditCase& c = GetParam();
    LettersModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(letters(c.before));
    // Made after the first setRows, so the log starts empty and holds only the signals of the edit
    // under test.
    Observer observer(model);

    model.setRows(letters(c.after));

    EXPECT_EQ(observer.log(), c.expected);
    EXPECT_EQ(observer.texts(), c.after);
}

// Positions count the rows as the earlier signals left them. DeleteTwo removes c at 2, which moves
// e from 4 to 3, hence "-3..3". SwapEnds goes abcdef, bcdef, fbcdef, fbcde, fbcdea, so f is
// briefly there twice. MoveUpAndChange needs no "~", as E arrives with its new text. Three of six
// rows differing still gives row signals, four of six gives a reset.
INSTANTIATE_TEST_SUITE_P(Table, KeyedRowsEdits,
    ::testing::Values(EditCase {"InsertFirst", "abcdef", "xabcdef", "+0..0"},
        EditCase {"InsertMiddle", "abcdef", "abcxydef", "+3..4"}, EditCase {"InsertLast", "abcdef", "abcdefx", "+6..6"},
        EditCase {"DeleteTwo", "abcdef", "abdf", "-2..2 -3..3"},
        EditCase {"DeleteFirstAndLast", "abcdef", "bcde", "-0..0 -4..4"},
        EditCase {"ChangeTwoApart", "abcdef", "abCdEf", "~2..2 ~4..4"},
        EditCase {"ChangeThreeTogether", "abcdef", "aBCDef", "~1..3"},
        // One row moved down: removed at its old place, inserted at its new one.
        EditCase {"MoveDown", "abcdef", "abdecf", "-2..2 +4..4"},
        EditCase {"MoveUpAndChange", "abcdef", "aEbcdf", "+1..1 -5..5"},
        EditCase {"SwapEnds", "abcdef", "fbcdea", "-0..0 +0..0 -5..5 +5..5"},
        EditCase {"ReplaceOneAndChangeAnother", "abcdef", "aBcxef", "~1..1 -3..3 +3..3"},
        EditCase {"ChangeInHeadMiddleAndTail", "abcdefghij", "AbDCefghiJ", "~0..0 -2..2 ~2..2 +3..3 ~9..9"},
        // Half the rows changed is still told row by row; more than half resets.
        EditCase {"HalfChanged", "abcdef", "abcxyz", "-3..5 +3..5"},
        EditCase {"MoreThanHalfChanged", "abcdef", "aBCDEf", "reset"}, EditCase {"AllReplaced", "abc", "xyz", "reset"},
        EditCase {"EmptyToFull", "", "abc", "reset"}, EditCase {"FullToEmpty", "abc", "", "reset"},
        EditCase {"EqualRows", "abc", "abc", ""}, EditCase {"EmptyToEmpty", "", "", ""}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// Any edit, signalled without a reset, leaves the views' copy equal to the new rows.
TEST(KeyedRows, RandomEditsKeepViewsInStep)
{
    // A fixed seed repeats the same edits on each run with the same standard library.
    std::mt19937 random(18);
    const std::string alphabet = "abcdefghijklmnop";
    LettersModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Observer observer(model);
    for (int round = 0; round < 300; ++round) {
        std::string after;
        // Each letter at most once, some in upper case (changed), in a shuffled order with some kept runs.
        std::string pool = alphabet;
        std::shuffle(pool.begin(), pool.end(), random);
        // Takes 0 to 15 of the 16 letters, so an empty snapshot can come up but a full one cannot.
        after = pool.substr(0, random() % pool.size());
        // Even rounds are sorted and odd ones stay shuffled, so neighbouring snapshots differ in
        // order as well as in content.
        if (round % 2 == 0)
            std::sort(after.begin(), after.end());
        for (char& c : after)
            if (random() % 5 == 0)
                c = static_cast<char>(std::toupper(c));
        model.setRows(letters(after));
        // Stops at the first mismatch, because later rounds build on this copy.
        ASSERT_EQ(observer.texts(), after) << "round " << round;
    }
}

TEST(KeyedRows, TheSameSnapshotAgainSignalsNothing)
{
    LettersModel model;
    // One shared vector is passed twice, unlike the EqualRows case, which builds two vectors with
    // equal content.
    const auto rows = std::make_shared<const std::vector<Letter>>(letters("abc"));
    model.setRows(rows);
    Observer observer(model);
    model.setRows(rows);
    EXPECT_EQ(observer.log(), "");
}

// The current row and the selection of a view follow their rows across changes to other rows.
TEST(KeyedRows, SelectionAndCurrentRowSurviveUnrelatedChanges)
{
    // Each change leaves c and d alone but may shift them: "xabcdef" moves d from row 3 to 4. A
    // reset would clear the selection model, so these edits have to arrive as row signals.
    const std::string changes[] {"xabcdef", "bcdef", "aBcdef", "fabcde", "abcdeF", "bacdef"};
    for (const std::string& after : changes) {
        LettersModel model;
        model.setRows(letters("abcdef"));
        QItemSelectionModel selection(&model);
        selection.setCurrentIndex(model.index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Select without Clear adds row c to the already selected d and leaves the current index
        // on d.
        selection.select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

        model.setRows(letters(after));

        ASSERT_TRUE(selection.currentIndex().isValid()) << after;
        EXPECT_EQ(model.row(selection.currentIndex().row()).id, 'd') << after;
        std::string selected;
        for (const QModelIndex& index : selection.selectedRows())
            selected += model.row(index.row()).id;
        // The order of selectedRows is not promised, so the ids are sorted before they are
        // compared.
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, "cd") << after;
    }
}

} // namespace
