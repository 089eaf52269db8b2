// The explorer in the suite: a fixed set of seeds, the kept cases, and on
// demand a long run with fresh seeds (ARVALEN_EXPLORE_MINUTES=N) or one case
// replayed (ARVALEN_EXPLORE_REPLAY=FILE).
#include "app/tests/explorer/Explorer.h"

#include "platform/Files.h"
#include "platform/testing/QtTestDesk.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>

namespace arv::explore {
namespace {

constexpr size_t kSteps = 35;
constexpr uint64_t kFixedSeeds[] = {11, 23, 37, 41, 47, 53, 67, 79, 83};

// Where a shrunk case is written: ARVALEN_EXPLORE_CASES, or beside the
// test program (copy it into app/tests/explorer/cases to keep it).
std::filesystem::path NewCasesFolder() {
    const char* named = std::getenv("ARVALEN_EXPLORE_CASES");
    return named ? std::filesystem::path(named)
                 : std::filesystem::path(ARV_BIN_DIR) / "explorer-cases";
}

// The failure said with its seed and steps, and its shrunk case written as
// a file of named steps.
std::string Reported(uint64_t seed, const TSequence& steps, size_t at, const TFailure& f,
                     const TSequence& shrunk) {
    const std::string text = SequenceText(shrunk);
    std::filesystem::create_directories(NewCasesFolder());
    const auto file =
        NewCasesFolder() / ("promise-" + f.promise + "-" +
                            std::to_string(std::hash<std::string>()(text) % 100000) + ".txt");
    std::ofstream(file) << "# promise " << f.promise << ": " << f.detail << "\n# seed " << seed
                        << "\n"
                        << text;
    return "promise " + f.promise + " broken (" + f.detail + ") at step " + std::to_string(at + 1) +
           " of seed " + std::to_string(seed) + ":\n" +
           SequenceText(TSequence(steps.begin(), steps.begin() + at + 1)) + "shrunk to " +
           std::to_string(shrunk.size()) + " steps, written to " + file.string() + ":\n" + text;
}

TSequence Shrunk(uint64_t seed, const TSequence& steps, size_t at, const TFailure& f) {
    return Shrink(seed, TSequence(steps.begin(), steps.begin() + at + 1), f.promise);
}

// The steps of every kept case, as text.
std::set<std::string> KeptCases() {
    std::set<std::string> kept;
    // The open cases too: a long run reports only what nobody has seen.
    for (const auto& e : std::filesystem::recursive_directory_iterator(ARV_EXPLORER_CASES))
        if (e.is_regular_file())
            kept.insert(SequenceText(ParseSequence(test::FileBytes(e.path().string()))));
    return kept;
}

bool Replaying() {
    return std::getenv("ARVALEN_EXPLORE_REPLAY") || std::getenv("ARVALEN_EXPLORE_MINUTES");
}

TEST(Explorer, FixedSeeds) {
    if (Replaying()) GTEST_SKIP();
    for (uint64_t seed : kFixedSeeds) {
        const TOutcome o = RunSequence(seed, {}, kSteps);
        if (o.failure)
            ADD_FAILURE() << Reported(seed, o.steps, o.at, *o.failure,
                                      Shrunk(seed, o.steps, o.at, *o.failure));
    }
}

// Every kept case runs clean once its fault is mended. Cases of faults still
// open wait in cases/open, replayed by hand (ARVALEN_EXPLORE_REPLAY) until
// their mend moves them up.
TEST(Explorer, RegressionCases) {
    if (Replaying()) GTEST_SKIP();
    for (const auto& e : std::filesystem::directory_iterator(ARV_EXPLORER_CASES)) {
        if (!e.is_regular_file()) continue;
        const TOutcome o = RunSequence(0, ParseSequence(test::FileBytes(e.path().string())));
        if (o.failure)
            ADD_FAILURE() << e.path().filename().string() << ": promise " << o.failure->promise
                          << " broken (" << o.failure->detail << ") at step " << o.at + 1;
    }
}

TEST(Explorer, OnDemand) {
    // A case replayed goes on past a failure: every promise its steps break.
    if (const char* file = std::getenv("ARVALEN_EXPLORE_REPLAY")) {
        const TOutcome o = RunSequence(0, ParseSequence(test::FileBytes(file)), 0, true);
        std::cout << SequenceText(o.steps);
        for (const auto& [at, f] : o.failures)
            ADD_FAILURE() << "promise " << f.promise << " broken (" << f.detail << ") at step "
                          << at + 1;
    }
    const char* minutes = std::getenv("ARVALEN_EXPLORE_MINUTES");
    if (!minutes) return;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(60 * std::atof(minutes));
    // Each sequence goes on past a failure; each kind of failure of a
    // sequence is shrunk, and reported when its case is no kept or
    // reported one.
    std::random_device fresh;
    std::set<std::string> seen = KeptCases();
    while (std::chrono::steady_clock::now() < end) {
        const uint64_t seed = (uint64_t(fresh()) << 32) | fresh();
        const TOutcome o = RunSequence(seed, {}, kSteps, true);
        std::set<std::string> kinds;
        for (const auto& [at, f] : o.failures) {
            if (!kinds.insert(f.promise + f.detail).second) continue;
            const TSequence shrunk = Shrunk(seed, o.steps, at, f);
            if (!seen.insert(SequenceText(shrunk)).second) continue;
            const double found =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                60;
            ADD_FAILURE() << "found after " << found
                          << " min: " << Reported(seed, o.steps, at, f, shrunk);
        }
    }
}

} // namespace
} // namespace arv::explore

// One application for every test, as the program has it.
int main(int argc, char** argv) {
    arv::test::TQtTestDesk desk;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    arv::InstallDesktopLook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
