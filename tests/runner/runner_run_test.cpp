/*
 * Starts the runner as a process of its own through the shell and judges it by its exit status,
 * its printed text and the files it leaves. SetUp gives a test a fresh copy of the data files, so
 * that a session does not write into the originals. RunScript writes a script beside them and
 * plays it in that directory; the test that runs without --dir builds its own command instead.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class RunnerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("keltar_runner_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& f : fs::directory_iterator(KELTAR_DATA))
      fs::copy(f.path(), dir_ / f.path().filename());
    // A skip here keeps the test body from running, but TearDown still removes the directory.
    if (!fs::exists(dir_ / "KEL1PIC1.PQ")) GTEST_SKIP() << "no data files";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the script; returns the runner's exit status and its output.
  int RunScript(const std::string& script, std::string& output, const std::string& options = "") {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the command reads it.
    std::ofstream(dir_ / "script.txt") << script;
    const std::string cmd = std::string(KELTAR_SCRIPT) + " " + options + " --dir " + dir_.string() +
                            " " + (dir_ / "script.txt").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) output += buf;
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
};

TEST_F(RunnerRun, ReplaysASessionWithScreenshots) {
  std::string out;
  const std::string shot = (dir_ / "menu.png").string();
  ASSERT_EQ(RunScript("wait 1\nshot " + shot + "\nkey Esc Enter\n", out), 0) << out;
  EXPECT_NE(out.find("keltar ended with status 0"), std::string::npos) << out;
  png_image image{};
  // libpng's simplified reader wants the version set before the call; beginning the read takes in
  // the header, which is enough for the size.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str())) << shot;
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  png_image_free(&image);
}

// Without --dir the runner plays in a fresh copy of data/ under the
// temporary directory and removes it at the end; --keep leaves it there.
TEST_F(RunnerRun, WithoutADirectoryPlaysInATemporaryCopy) {
  const fs::path tmp = dir_ / "tmp";
  fs::create_directories(tmp);
  std::ofstream(dir_ / "script.txt") << "wait 1\nkey Esc Enter\n";
  auto run = [&](const std::string& options, std::string& out) {
    // Started in an empty directory and with TMPDIR pointing to another, so that a copy left
    // behind or a stray file shows in one of the two.
    const std::string cmd =
        "cd " + dir_.string() + " && mkdir -p empty && cd empty && TMPDIR=" + tmp.string() + " " +
        KELTAR_SCRIPT + " " + options + " " + (dir_ / "script.txt").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out;
  ASSERT_EQ(run("", out), 0) << out;
  EXPECT_NE(out.find("keltar ended with status 0"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_empty(tmp)) << "the copy was not removed";
  EXPECT_TRUE(fs::is_empty(dir_ / "empty")) << "files written where it ran";

  // The lambda appends to its argument, so the first session's text has to go first.
  out.clear();
  ASSERT_EQ(run("--keep", out), 0) << out;
  const std::string kept = "run directory kept: ";
  const auto at = out.find(kept);
  ASSERT_NE(at, std::string::npos) << out;
  // The path runs from the end of the marker to the end of that line.
  const fs::path copy = out.substr(at + kept.size(), out.find('\n', at) - at - kept.size());
  EXPECT_EQ(copy.parent_path(), tmp);
  int files = 0;
  for (const auto& f : fs::directory_iterator(KELTAR_DATA))
    if (f.path().extension() == ".PQ") {
      ++files;
      EXPECT_TRUE(fs::exists(copy / f.path().filename())) << f.path().filename();
    }
  // Keeps the loop from passing because it found nothing to compare.
  EXPECT_EQ(files, 7);
}

TEST_F(RunnerRun, ReportsTheRefusalWithoutADisplay) {
  std::string out;
  EXPECT_EQ(RunScript("wait 1\n", out, "--no-display"), 1);
  EXPECT_NE(out.find("text row 13, column 25: KELTAR I LÄUFT NUR MIT VGA-KARTE"), std::string::npos)
      << out;
}

}  // namespace
