// 大师's steps between 高级 and 大师: menu items of the level group that set the engine's strength,
// greyed wherever 大师 is, the same choice in the settings dialog, the hint at full strength, and
// the measured Elo in the help.
#include <QAbstractButton>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTextBrowser>

#include "master_test_support.h"
#include "ui/dialogs/help_window.h"
#include "ui/master_steps.h"
#include "ui/object_names.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

using ui::MasterSteps;

const char* stepItem(std::size_t k) {
    return ui::object_names::MasterStepItems[k];
}

TEST_F(MasterTest, EachStepIsALevelOfTheGroupThatSetsTheEnginesStrength) {
    for (std::size_t k = 0; k < MasterSteps.size(); ++k) {
        SCOPED_TRACE(stepItem(k));
        QAction* step = item(stepItem(k));
        EXPECT_EQ(step->text(), QStringLiteral("%1(&%2)")
                                    .arg(QString::fromUtf8(MasterSteps[k].name))
                                    .arg(QChar(MasterSteps[k].key)));
        EXPECT_EQ(step->actionGroup(), item("check1")->actionGroup());
        EXPECT_FALSE(step->isChecked());
        step->trigger();
        EXPECT_TRUE(step->isChecked());
        for (const char* other : {"check1", "check2", "check3", "checkMaster"})
            EXPECT_FALSE(item(other)->isChecked()) << other;
        EXPECT_EQ(worker().moveStrength(), MasterSteps[k].strength);
        // 禁手规则 goes with 大师's strengths too.
        EXPECT_TRUE(item("checkRenju")->isEnabled());
    }
    item("checkMaster")->trigger();
    EXPECT_EQ(worker().moveStrength(), master::FullStrength);
    // A classic level leaves the strength for 大师 to set again, and plays as it always did.
    item(stepItem(0))->trigger();
    item("check2")->trigger();
    EXPECT_EQ(window().player().level(), Level::Intermediate);
    EXPECT_FALSE(item("checkRenju")->isEnabled());

    // The step's engine answers the person's stone, and the game goes on.
    item(stepItem(2))->trigger();
    clickCell(8, 8);
    ASSERT_TRUE(waitForStones(2));
    EXPECT_EQ(state().moveRecord.human[2], 0);
    EXPECT_TRUE(state().humanToMove);

    // Every start begins at 初级 again, with 大师 at full strength.
    start();
    EXPECT_TRUE(item("check1")->isChecked());
    for (std::size_t k = 0; k < MasterSteps.size(); ++k)
        EXPECT_FALSE(item(stepItem(k))->isChecked());
    EXPECT_EQ(worker().moveStrength(), master::FullStrength);
}

// A step chosen while 大师 thinks asks the move again at the new strength, as a level change does:
// at full strength this search would think for minutes, the step's caps end it at once.
TEST_F(MasterTest, AStepChosenWhileMasterThinksAsksAgain) {
    thinkAfterThreeStones();
    item(stepItem(1))->trigger();
    EXPECT_TRUE(window().thinking());
    ASSERT_TRUE(waitForStones(4));
    EXPECT_EQ(state().moveRecord.human[4], 0);
    EXPECT_EQ(worker().moveStrength(), MasterSteps[1].strength);
}

// The steps are greyed exactly where 大师 is: at every start, at a step, while it thinks, and at
// a classic level.
TEST_F(MasterTest, TheStepsAreGreyedExactlyWhereMasterIs) {
    auto expectAlike = [&](const char* when) {
        for (std::size_t k = 0; k < MasterSteps.size(); ++k)
            EXPECT_EQ(item(stepItem(k))->isEnabled(), item("checkMaster")->isEnabled())
                << when << " " << stepItem(k);
    };
    expectAlike("at the start");
    item(stepItem(4))->trigger();
    expectAlike("at a step");
    thinkAfterThreeStones();
    expectAlike("while it thinks");
    item("N2")->trigger();
    item("check1")->trigger();
    clickCell(8, 8);
    expectAlike("at a classic level");
}

// The hint is 大师 at full strength whatever step plays the moves.
TEST(MasterStepsWorker, TheHintIsAtFullStrengthAndTheMoveAtTheStep) {
    struct Seen {
        std::vector<int> strengths;
    };
    auto seen = std::make_shared<Seen>();
    class RecordingSearch : public ui::WorkerSearch {
      public:
        explicit RecordingSearch(std::shared_ptr<Seen> seen) : seen_(std::move(seen)) {}
        void setLimits(const master::Limits& limits) override { last_ = limits.strength; }
        void setProgress(std::function<void(const master::Progress&)>) override {}
        CellRef chooseMove(const GameState&) override { return record(); }
        CellRef hintFor(const GameState&) override { return record(); }

      private:
        CellRef record() {
            seen_->strengths.push_back(last_);
            return {8, 8};
        }
        std::shared_ptr<Seen> seen_;
        int last_ = -1;
    };
    ui::MasterWorker worker(
        [seen](const std::atomic<bool>&) { return std::make_unique<RecordingSearch>(seen); });
    QSignalSpy ended(&worker, &ui::MasterWorker::searchEnded);
    worker.setMoveStrength(MasterSteps[0].strength);
    GameState state;
    state.humanToMove = false;
    worker.requestMove(state);
    ASSERT_TRUE(waitForEnded(ended, 1));
    state.humanToMove = true;
    worker.requestHint(state);
    ASSERT_TRUE(waitForEnded(ended, 2));
    EXPECT_EQ(seen->strengths, (std::vector<int>{MasterSteps[0].strength, master::FullStrength}));
}

TEST_F(MasterTest, TheSettingsDialogShowsAndChoosesTheSameLevels) {
    // Its list: every level of the menu, in the menu's order, showing the level the menu has.
    const QStringList menuOrder = [&] {
        QStringList names;
        for (QAction* a : item("check1")->actionGroup()->actions())
            names << a->text().section(QLatin1Char('('), 0, 0);
        return names;
    }();
    item(stepItem(2))->trigger();
    dialogs_.scripts.push_back([&](QDialog& d) {
        auto* list = namedIn<QComboBox>(d, "levelBox");
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisibleTo(&d));
        EXPECT_LE(list->geometry().bottom(), d.height()) << "inside the dialog";
        EXPECT_EQ(namedIn<QLabel>(d, "levelLabel")->text(), "难度");
        QStringList names;
        for (int i = 0; i < list->count(); ++i) names << list->itemText(i);
        EXPECT_EQ(names, menuOrder);
        EXPECT_EQ(list->currentText(), QString::fromUtf8(MasterSteps[2].name));
        EXPECT_TRUE(namedIn<QAbstractButton>(d, "check4")->isChecked());
        // Another step chosen in the list and confirmed.
        list->setCurrentIndex(3 + 4);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    item("S1")->trigger();
    EXPECT_TRUE(item(stepItem(4))->isChecked());
    EXPECT_EQ(worker().moveStrength(), MasterSteps[4].strength);

    // A hidden level button and the list follow each other: 中级 on the button shows in the
    // list, and confirming plays it.
    dialogs_.scripts.push_back([](QDialog& d) {
        namedIn<QAbstractButton>(d, "check2")->click();
        EXPECT_EQ(namedIn<QComboBox>(d, "levelBox")->currentText(), "中级");
        QTest::keyClick(&d, Qt::Key_Return);
    });
    item("S1")->trigger();
    EXPECT_TRUE(item("check2")->isChecked());
    EXPECT_EQ(window().player().level(), Level::Intermediate);

    // 大师 in the list, confirmed, is 大师 at full strength.
    dialogs_.scripts.push_back([](QDialog& d) {
        auto* list = namedIn<QComboBox>(d, "levelBox");
        list->setCurrentIndex(list->count() - 1);
        EXPECT_TRUE(namedIn<QAbstractButton>(d, "check4")->isChecked());
        QTest::keyClick(&d, Qt::Key_Return);
    });
    item("S1")->trigger();
    EXPECT_TRUE(item("checkMaster")->isChecked());
    EXPECT_EQ(worker().moveStrength(), master::FullStrength);
}

TEST_F(MasterTest, TheHelpGivesEachStepItsMeasuredElo) {
    const QString html = ui::HelpWindow::helpHtml();
    EXPECT_FALSE(html.contains(QStringLiteral("<!--master-")));
    for (const ui::MasterStep& step : MasterSteps) {
        const QString row = QStringLiteral("<tr><td>%1</td>").arg(QString::fromUtf8(step.name));
        ASSERT_TRUE(html.contains(row)) << step.name;
        const QString rest = html.mid(html.indexOf(row));
        EXPECT_TRUE(rest.left(rest.indexOf(QStringLiteral("</tr>")))
                        .contains(QStringLiteral("等级分 %1").arg(step.elo)))
            << step.name;
    }
    EXPECT_TRUE(html.contains(QStringLiteral("等级分 %1").arg(ui::MasterElo)));
}

}  // namespace
}  // namespace lumora::testing
