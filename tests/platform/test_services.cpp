#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "VectorStateDirt.h"
#include "platform/Services.h"
#include "platform/VectorState.h"
#include "platform/testing/Doubles.h"

namespace pp = pellucor::platform;
using pp::MsgButtons;
using pp::MsgResult;

TEST(ScriptedMessageBox, AnswersFromQueueAndKeepsTranscript) {
    pp::testing::ScopedServices s;
    s.messages.Answer(MsgResult::Yes);
    s.messages.Answer(MsgResult::No);
    EXPECT_EQ(pp::ShowMessage("Save?", "Q", MsgButtons::YesNo), MsgResult::Yes);
    EXPECT_EQ(pp::ShowMessage("Again?", "Q", MsgButtons::YesNo), MsgResult::No);
    EXPECT_EQ(pp::ShowMessage("Done.", "Info"), MsgResult::Ok);  // plain OK needs no script
    ASSERT_EQ(s.messages.transcript().size(), 3u);
    EXPECT_EQ(s.messages.transcript()[1].text, "Again?");
    EXPECT_EQ(s.messages.transcript()[2].caption, "Info");
}

TEST(ScriptedMessageBox, UnscriptedQuestionFailsTheTest) {
    pp::testing::ScopedServices s;
    std::string reported;
    s.messages.onUnexpected = [&](const std::string& what) { reported = what; };
    EXPECT_EQ(pp::ShowMessage("Overwrite?", "Careful", MsgButtons::YesNo), MsgResult::No);
    EXPECT_NE(reported.find("Overwrite?"), std::string::npos);
}

TEST(ScriptedMessageBox, UnscriptedQuestionIsAGtestFailureByDefault) {
    EXPECT_NONFATAL_FAILURE(
        {
            pp::testing::ScopedServices s;
            pp::ShowMessage("Overwrite?", "Careful", MsgButtons::YesNo);
        },
        "unexpected message box");
}

TEST(Services, DoublesAreRemovedAtScopeEnd) {
    {
        pp::testing::ScopedServices s;
        EXPECT_EQ(pp::Now().year, 2026);
        pp::ReportError("x");
        EXPECT_EQ(s.errors.captured, "x");
    }
    // Defaults are back: the real clock and a non-null set of seams.
    EXPECT_NE(pp::services().clock, nullptr);
    EXPECT_NE(pp::services().messages, nullptr);
    EXPECT_NE(pp::services().settings, nullptr);
}

TEST(CountingPump, RaisesStopAfterKSteps) {
    pp::testing::ScopedServices s;
    bool stop = false;
    s.pump.stopAfter = 3;
    s.pump.onStop = [&] { stop = true; };
    pp::PumpOneMessage();
    pp::PumpOneMessage();
    EXPECT_FALSE(stop);
    pp::PumpOneMessage();
    EXPECT_TRUE(stop);
    EXPECT_EQ(s.pump.calls, 3);
}

// A message's painting may leave the upper halves of the vector registers in
// use; the work that pumped goes on with them cleared. Skipped where the
// processor cannot show it.
TEST(PumpOneMessage, WorkGoesOnWithTheUpperVectorStateCleared) {
    class DirtyingPump final : public pp::MessagePump {
    public:
        void ProcessOneMessage() override { dirtied = pellucor::testing_support::DirtyUpperVectorState(); }
        bool dirtied = false;
    } pump;
    pp::testing::ScopedServices s;
    pp::Services with = pp::services();
    with.pump = &pump;
    pp::InstallServices(with);
    pp::PumpOneMessage();
    const pp::VectorStateReading after = pp::UpperVectorStateInUse();
    pp::InstallServices(with);  // the doubles' own set comes back at scope end
    if (!pump.dirtied) GTEST_SKIP() << "the processor cannot show the state";
    EXPECT_EQ(after, pp::VectorStateReading::Clear);
    // Clearing where nothing is in use changes nothing, and never faults.
    pp::ClearUpperVectorState();
    EXPECT_EQ(pp::UpperVectorStateInUse(), pp::VectorStateReading::Clear);
}
