// Other programs started without a shell, with only the standard descriptors.
#include "engine/platform/ChildProcess.h"

#include <gmock/gmock.h>

#include "support/Files.h"
#include "support/TempDirectory.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using ::testing::HasSubstr;

// The same error string is reused throughout, so each exact comparison also shows that a failing
// run replaces the earlier text instead of adding to it.
TEST(ChildProcessTest, ARunSaysHowTheProgramEndedWithTheEndOfItsErrorOutput) {
    std::string error;
    EXPECT_TRUE(engine::RunProgram({"sh", "-c", "echo quiet; exit 0"}, error)) << error;

    EXPECT_FALSE(engine::RunProgram({"sh", "-c", "echo broken >&2; exit 3"}, error));
    // The newline is the one echo wrote: the error output is passed on untrimmed.
    EXPECT_EQ(error, "sh failed with exit status 3: broken\n");

    // $$ is the shell's own process id, so sh ends by a signal and has no exit status to report.
    EXPECT_FALSE(engine::RunProgram({"sh", "-c", "kill -9 $$"}, error));
    EXPECT_EQ(error, "sh was stopped by signal 9");

    EXPECT_FALSE(engine::RunProgram({"dalbo-no-such-program", "x"}, error));
    EXPECT_THAT(error, HasSubstr("cannot start dalbo-no-such-program: it was not found"));
    EXPECT_FALSE(engine::StartProgram({"dalbo-no-such-program"}, error));
    // An empty list has no program name to put into a message, so it gets a text of its own.
    EXPECT_FALSE(engine::RunProgram({}, error));
    EXPECT_EQ(error, "no program to run");
}

TEST(ChildProcessTest, ArgumentsArriveAsTheyAreAndOurOpenFilesStayOurs) {
    // Not close-on-exec, so only the spawn's own rule keeps it from the child.
    const int inherited = ::open("/dev/null", O_RDONLY);
    // Numbers 0 to 2 are open in the child anyway, so only a higher one can show whether a
    // descriptor leaked.
    ASSERT_GE(inherited, 3);
    std::string error;
    // /proc/self means whichever process looks it up, here the child, so the path tests the
    // child's descriptor table and not ours.
    const std::string fd = "/proc/self/fd/" + std::to_string(inherited);
    EXPECT_TRUE(engine::RunProgram({"sh", "-c", "test ! -e " + fd}, error)) << error;
    // With sh -c, the argument after the script becomes $0 and the next one $1. The single quotes
    // keep the script's own copy literal, so the two match only if nothing expanded the argument
    // on its way.
    EXPECT_TRUE(engine::RunProgram({"sh", "-c", "test \"$1\" = '$(id) `x` ;|'", "sh", "$(id) `x` ;|"}, error)) << error;
    ::close(inherited);
}

TEST(ChildProcessTest, ASpawnedProgramWritesIntoItsFilesAndIsLeftToTheCallerToWaitFor) {
    const TempDirectory folder;
    const engine::SpawnOutput output{.outputFile = (folder / "out").string(), .errorFile = (folder / "err").string()};
    // Longer than the new output, so a file that was not emptied would still show the tail of this
    // text.
    WriteFile(folder / "out", "left from before");
    std::string error;
    // read meets the end of input at once and leaves line empty, hence "out " with a trailing
    // space in the file.
    const pid_t pid = engine::SpawnProgram({"sh", "-c", "read line; echo out \"$line\"; echo err >&2; exit 4"}, output, error);
    ASSERT_GT(pid, 0) << error;
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_EQ(ReadFile(folder / "out"), "out \n") << "its input is empty and the file emptied first";
    EXPECT_EQ(ReadFile(folder / "err"), "err\n");

    EXPECT_EQ(engine::SpawnProgram({"dalbo-no-such-program"}, output, error), -1);
    EXPECT_THAT(error, HasSubstr("cannot start dalbo-no-such-program: it was not found"));
    // sh itself exists; the missing parent folder of the output file is enough to make the start
    // fail.
    EXPECT_EQ(engine::SpawnProgram({"sh", "-c", "true"}, {.outputFile = (folder / "no/such/folder").string()}, error), -1);
    EXPECT_THAT(error, HasSubstr("cannot start sh"));
}

TEST(ChildProcessTest, ProgramsAreFoundInThePathOrWhereNamed) {
    EXPECT_EQ(engine::FindProgram("/bin/sh"), "/bin/sh");
    // The file exists but is not executable, so being there is not enough.
    EXPECT_EQ(engine::FindProgram("/etc/passwd"), std::nullopt);
    const std::optional<std::string> sh = engine::FindProgram("sh");
    ASSERT_TRUE(sh.has_value());
    EXPECT_TRUE(sh->ends_with("/sh"));
    EXPECT_EQ(engine::FindProgram("dalbo-no-such-program"), std::nullopt);
}

}  // namespace
