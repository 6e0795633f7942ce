// Programme transfer and direct start against simulated devices, one and two of them.

#include "service_fixture.h"

namespace mivra::test {
namespace {

using Codes = std::vector<int>;

// Adds two readers of the device's record to the fixture. In the frames checked here, code 5
// carries the programme parameters, 18 a step and 6 the start.
class TransferTest : public ServiceTest {
protected:
    // The "Write Parameter" frames a device received, as it read them.
    static std::vector<Frame> parameterFrames(const sim::SimDevice& d) {
        std::vector<Frame> out;
        for (const auto& x : d.exchanges())
            if (x.command[0] == 5) out.push_back(x.command);
        return out;
    }
    // Counts one code in a list. Within this class the name hides any count inherited from the
    // fixtures.
    static int count(const Codes& codes, int code) { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
};

// Without the mark the transfer is the short one: a parameter frame, then the start, with no step
// in between.
TEST_F(TransferTest, WithoutTheSequenceMarkTheProgrammeGoesOutWithNoStepsAndStarts) {
    connect({kA});
    // Taken after connecting, so the codes of the connection itself stay out of the comparison.
    const std::size_t from = devA->commandCodes().size();
    store().aktuelleProgrammNr = kSchlaf;
    auto r = row(kSchlaf);
    r[11] = 7;  // whatever the row held: no steps without the mark
    ASSERT_TRUE(screen->writeParameterAndSend(r, nullptr, button(), false));
    advance(1000);
    const Codes codes = codesFrom(*devA, from);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], 5);
    EXPECT_EQ(codes[1], 6);
    EXPECT_EQ(parameterFrames(*devA).back()[11], 0);
    // The row is passed by reference and its step count is cleared in it too, so the 7 is gone for
    // the caller as well.
    EXPECT_EQ(r[11], 0);
    EXPECT_EQ(Stati::getInstance().progStatus(), Stati::PLAYOK);
    // The row's 20 minutes are kept in seconds: 20 * 60 = 1200.
    EXPECT_EQ(screen->_anwendungsDauer, 20 * 60);
    EXPECT_TRUE(screen->buttonExists);
}

// With the mark the count comes from the steps in the catalogue, not from the row: 8 steps give
// numMaxSteps 8 and r[11] 8, and the number is written into the caller's row.
TEST_F(TransferTest, WithStepsTheCountIsPackedAndWrittenBackAndTheStepsFollow) {
    catalogue->stepsA = stepsOf(8);
    connect({kA});
    const std::size_t from = devA->commandCodes().size();
    store().aktuelleProgrammNr = kTiefenruhe;
    auto r = row(kTiefenruhe);
    ASSERT_TRUE(screen->writeParameterAndSend(r, nullptr, button(), true));
    EXPECT_EQ(hub().numMaxSteps, 8);
    EXPECT_EQ(r[11], 8);
    EXPECT_EQ(r[12], 0);
    EXPECT_EQ(r[10], kTiefenruhe);
    advance(5000);
    const Codes codes = codesFrom(*devA, from);
    EXPECT_EQ(codes.front(), 5);
    // One frame with code 18 per step and a single start: a repeated 6 would start the programme
    // twice.
    EXPECT_EQ(count(codes, 18), 8);
    EXPECT_EQ(count(codes, 6), 1);
    EXPECT_EQ(Stati::getInstance().progStatus(), Stati::PLAYOK);
}

// The programme number has twelve bits but byte 10 holds only eight, so the upper four travel in
// the high half of byte 5.
TEST_F(TransferTest, ProgrammeNumberAndStepCountArePackedIntoTheFrame) {
    struct Case {
        int programme, byte5, frameByte5, frameByte10;
    };
    // 300 is 0x12C: byte 10 gets 0x2C = 44 and byte 5 gets 0x10, or 0x13 when its low half already
    // held 3. 4095 is 0xFFF and fills both bytes. 7 has no upper bits, so byte 5 stays 0x02.
    const Case cases[] = {{300, 0x00, 0x10, 44}, {300, 0x03, 0x13, 44}, {4095, 0x0F, 0xFF, 0xFF}, {7, 0x02, 0x02, 7}};
    connect({kA});
    for (const auto& c : cases) {
        std::array<int, 20> r{};
        // All other bytes are zero, so bytes 5 and 10 of the frame can only come from the number
        // and from byte5.
        r[0] = 5, r[5] = c.byte5, r[9] = 1, r[10] = c.programme;
        ASSERT_TRUE(screen->writeParameterAndSend(r, nullptr, nullptr, true)) << c.programme;
        advance(500);
        // The device collects the frames of all the cases, so the last one belongs to this case.
        const Frame f = parameterFrames(*devA).back();
        EXPECT_EQ(f[5], c.frameByte5) << c.programme;
        EXPECT_EQ(f[10], c.frameByte10) << c.programme;
        EXPECT_EQ(r[10], c.programme) << "the caller keeps the whole number";
        EXPECT_EQ(r[5], c.byte5) << "and its byte 5";
    }
}

// The refusal comes before anything is sent: the call answers false, no parameter frame reaches
// the device, and the trace says why.
TEST_F(TransferTest, AProgrammeNumberWiderThanTwelveBitsIsRefused) {
    connect({kA});
    const std::size_t from = devA->commandCodes().size();
    std::array<int, 20> r{};
    // 4096 is 0x1000 and needs a thirteenth bit, one more than byte 10 and half of byte 5 can
    // hold.
    r[0] = 5, r[9] = 1, r[10] = 4096;
    EXPECT_FALSE(screen->writeParameterAndSend(r, nullptr, nullptr, true));
    advance(500);
    EXPECT_EQ(count(codesFrom(*devA, from), 5), 0);
    EXPECT_TRUE(traced("do not fit the frame"));
}

// A direct start transfers nothing: the first code after the call is 6, with no parameter frame
// before it. The row only supplies the duration, 20 minutes = 1200 seconds.
TEST_F(TransferTest, DirectStartMarksTheButtonPendingAndStartsTheGenerator) {
    connect({kA});
    const std::size_t from = devA->commandCodes().size();
    store().aktuelleProgrammNr = kSchlaf;
    auto b = button();
    screen->startDirect(row(kSchlaf), b);
    EXPECT_TRUE(b->isPending);
    EXPECT_EQ(screen->_anwendungsDauer, 1200);
    advance(500);
    EXPECT_EQ(codesFrom(*devA, from).front(), 6);
}

// Each device gets its own row and its own steps, while the hub keeps one step count for both, the
// larger of 8 and 12.
TEST_F(TransferTest, TwoDevicesGetTheirOwnFramesInOrderAndTheLongerStepCount) {
    catalogue->stepsA = stepsOf(8);
    catalogue->stepsB = stepsOf(12);
    auto devB = addDevice(kB);
    connect({kA, kB});
    const std::size_t fromA = devA->commandCodes().size(), fromB = devB->commandCodes().size();
    store().aktuelleProgrammNr = kTiefenruhe;
    store().aktuelleProgrammNr_B = kRegeneration;
    auto a = row(kTiefenruhe), b = row(kRegeneration);
    // The second row goes in by pointer, and its step count is written back just as for the first.
    ASSERT_TRUE(screen->writeParameterAndSend(a, &b, button(), true));
    EXPECT_EQ(hub().numMaxSteps, 12);
    EXPECT_EQ(a[11], 8);
    EXPECT_EQ(b[11], 12);
    advance(8000);
    EXPECT_EQ(parameterFrames(*devA).back()[10], kTiefenruhe);
    EXPECT_EQ(parameterFrames(*devB).back()[10], kRegeneration);
    // Counted per device: a mixed-up step would give one of them too many and the other too few.
    EXPECT_EQ(count(codesFrom(*devA, fromA), 18), 8);
    EXPECT_EQ(count(codesFrom(*devB, fromB), 18), 12);
    // Each device is started exactly once, although the two step lists differ in length.
    EXPECT_EQ(count(codesFrom(*devA, fromA), 6), 1);
    EXPECT_EQ(count(codesFrom(*devB, fromB), 6), 1);
}

// One row and no button are enough: the start goes to both connected devices.
TEST_F(TransferTest, DirectStartOnTwoDevicesStartsBoth) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    const std::size_t fromA = devA->commandCodes().size(), fromB = devB->commandCodes().size();
    screen->startDirect(row(kSchlaf), nullptr);
    advance(500);
    EXPECT_EQ(codesFrom(*devA, fromA).front(), 6);
    EXPECT_EQ(codesFrom(*devB, fromB).front(), 6);
}

// The call answers true though no parameter frame leaves, so the return value alone does not prove
// a transfer. The button is kept as pending all the same.
TEST_F(TransferTest, ARunModeOtherThanOneOrTwoSendsNothing) {
    connect({kA});
    settings().setRunmode(0);
    const std::size_t from = devA->commandCodes().size();
    auto r = row(kSchlaf);
    auto b = button();
    EXPECT_TRUE(screen->writeParameterAndSend(r, nullptr, b, false));
    advance(500);
    EXPECT_EQ(count(codesFrom(*devA, from), 5), 0);
    EXPECT_EQ(screen->pending_mc, b);
}

}  // namespace
}  // namespace mivra::test
