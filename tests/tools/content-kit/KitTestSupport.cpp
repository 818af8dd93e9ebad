/*
 * Makes content trees for the tests and reads them back. A tree is either generated fresh in a
 * temporary folder or taken from a cache folder that test processes share under a file lock; both
 * ways go through Generate, which turns a failure into a test failure and an exception. Reading
 * rests on ReadAll, which the JSON helpers parse from, and on FilesBelow, which Unpack calls
 * before and after extraction to learn what was added.
 */
#include "KitTestSupport.h"

#include "network/ZipExtractor.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace contentkit::test {
namespace {

// Changes ASCII letters alone, whatever the locale, so the bytes of UTF-8 characters pass through
// as they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "dalbo_0101" gives "dalbo"; an id without an underscore is its own group, since find then
// returns npos.
std::string GroupOfId(const std::string& id) { return id.substr(0, id.find('_')); }

class CountingListener : public ZipExtractor::Listener {
public:
    bool FileWritten() override { return true; }
};

void Generate(const std::filesystem::path& root, const KitOptions& options, KitSummary& summary) {
    std::string error;
    // EXPECT_TRUE records the message but lets the code run on, and ASSERT_TRUE cannot be used in
    // the constructor and the value-returning function that call this. The throw is what keeps
    // them from handing out a tree that was not made.
    const bool made = GenerateTree(root, options, summary, error);
    EXPECT_TRUE(made) << error;
    if (!made) throw std::runtime_error("generating the tree failed: " + error);
}

// Closes the lock file, which releases the lock.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file) : fd_(open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {
        // flock waits here while another process holds the lock, so a slow generation elsewhere
        // delays this test instead of failing it.
        if (fd_ < 0 || flock(fd_, LOCK_EX) != 0) throw std::runtime_error(file.string() + ": cannot be locked");
    }
    ~FileLock() { close(fd_); }
    // A copy would close the same descriptor a second time and drop the lock while the other
    // object still relies on it.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

}  // namespace

// The private base TreeFolder comes first in the base list, so `folder` exists when the root path
// is built from it. summary_ is constructed before the body runs, so Generate can fill it.
GeneratedTree::GeneratedTree(KitOptions options) : TreeView(folder / "tree") { Generate(Root(), options, summary_); }

TreeView SharedDefaultTree(unsigned threads) {
    const std::filesystem::path cache = std::filesystem::path(DALBO_TEST_CACHE_DIR) / "content-kit";
    std::filesystem::create_directories(cache);
    // Taken before the stamp is looked at and held until the return, so a process that had to wait
    // finds the finished tree and does not generate it again.
    const FileLock lock(cache / "default.lock");
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
    const std::string stamp = std::to_string(std::filesystem::file_size(program)) + " " +
                              std::to_string(std::filesystem::last_write_time(program).time_since_epoch().count());
    const std::filesystem::path root = cache / "default";
    std::error_code missing;
    // The existence checks come first because ReadAll throws on a missing file. The overload with
    // an error code reports trouble as false, which leads to generating again.
    if (!std::filesystem::exists(root / "tree.json", missing) || !std::filesystem::exists(cache / "default.stamp", missing) ||
        ReadAll(cache / "default.stamp") != stamp) {
        KitOptions options;
        // Matters just when the tree is generated here; a cached tree is returned whatever
        // `threads` says.
        options.threads = threads;
        KitSummary summary;
        Generate(root, options, summary);
        // Written last: when Generate throws, this line is skipped and the failed tree gets no new
        // stamp. The temporary stream closes at the end of the statement, while the lock is still
        // held.
        std::ofstream(cache / "default.stamp", std::ios::trunc) << stamp;
    }
    return TreeView(root);
}

Json TreeView::Answer(const std::string& name) const { return ReadJson(Root() / "api" / (name + ".json")); }

std::filesystem::path TreeView::FileOf(const std::string& address) const {
    const std::string prefix = "{{BASE}}/files/";
    // rfind from position 0 tests the start of the string only. An address with another beginning
    // gives an empty path.
    if (address.rfind(prefix, 0) != 0) return {};
    return Root() / "files" / address.substr(prefix.size());
}

Json ReadJson(const std::filesystem::path& file) { return Json::parse(ReadAll(file)); }

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::stringstream bytes;
    // Inserting an empty file sets the fail bit of `bytes`, which does no harm: str() still
    // returns an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

std::set<std::string> Unpack(const std::filesystem::path& package, const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    const std::set<std::string> before = FilesBelow(dataDir);
    CountingListener listener;
    const ZipResult result = ZipExtractor::Extract(package, dataDir, {.existing = ExtractionTarget::ExistingFile::Refuse}, listener);
    // A failed extraction is recorded but does not stop the function, so the caller still gets the
    // set of files written up to then.
    EXPECT_EQ(result.outcome, ZipOutcome::Done) << package << ": " << result.message;
    std::set<std::string> written;
    for (const std::string& file : FilesBelow(dataDir))
        if (!before.contains(file)) written.insert(file);
    return written;
}

std::set<std::string> FilesBelow(const std::filesystem::path& folder) {
    std::set<std::string> files;
    // The iterator throws when `folder` does not exist, which is why Unpack creates its target
    // first. Empty folders leave no trace in the result.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(folder).generic_string());
    return files;
}

std::string ExpectedCallFile(const std::string& id) {
    // The prefix stays outside Lower and keeps its capitals: "dalbo_0101" gives
    // "AssetBundle/Android/assets/resource_editor/contents/dalbo/dalbo/dalbo_0101.quabe.movra3d".
    return "AssetBundle/Android/" + Lower("Assets/Resource_Editor/Contents/Dalbo/" + GroupOfId(id) + "/" + id + ".quabe.movra3d");
}

std::string ExpectedSongFile(const std::string& id) {
    return "AssetBundle/Android/" + Lower("Assets/Resource_Editor/Contents/Songs/" + GroupOfId(id) + "/" + id + ".mp4");
}

std::string ExpectedBackgroundFile(const std::string& name, int variant) {
    return "AssetBundle/Android/" +
           Lower("Assets/Resource_Editor/Contents/Background/" + name + "/" + std::to_string(variant) + ".quabe.movra3d");
}

}  // namespace contentkit::test
