/*
 * Generates a whole content tree: it plans the content, makes the packages for calls, backgrounds
 * and songs, draws the pictures, and writes the answers that describe them. GenerateTree checks
 * the target, has a Generator build everything in a temporary folder beside it, and moves the
 * result into place at the end. Within the Generator the steps depend on each other, since bundle
 * names, package facts and the resource version gathered by earlier steps go into later files.
 * Failures travel as exceptions up to GenerateTree, which removes the temporary folder and returns
 * the message.
 */
#include "ContentKit.h"

#include "Answers.h"
#include "CallContent.h"
#include "ContentPaths.h"
#include "Package.h"
#include "Parallel.h"
#include "Png.h"
#include "Texts.h"
#include "Thumbnails.h"
#include "Video.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace contentkit {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// WriteAnswers writes this file and IsTree looks for the format text in it. With either one
// changed, trees generated before would no longer be recognised and could not be replaced.
constexpr const char* kTreeFile = "tree.json";
constexpr const char* kTreeFormat = "dalbo-content-tree";

void WriteFile(const fs::path& file, const void* data, std::size_t size) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes what is still buffered, so a full disk shows in the test below and not later
    // in the destructor, where it would go unnoticed.
    out.close();
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}
void WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) { WriteFile(file, bytes.data(), bytes.size()); }
void WriteFile(const fs::path& file, const std::string& text) { WriteFile(file, text.data(), text.size()); }

std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the buffer directly and leave the stream's state alone, so a file that
    // was read stays good() while one that could not be opened has failed without eof and throws.
    if (!in.good() && !in.eof()) throw std::runtime_error(file.string() + ": cannot be read");
    return bytes;
}

// One decimal: 1572864 bytes give "1.5 MiB".
std::string Mebibytes(std::uintmax_t bytes) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << static_cast<double>(bytes) / (1024.0 * 1024.0) << " MiB";
    return text.str();
}

std::string Seconds(Clock::time_point since) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << std::chrono::duration<double>(Clock::now() - since).count() << " s";
    return text.str();
}

// The singular is for exactly 1, so a count of 0 gives "0 calls".
std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A previous tree (which may be replaced) has our tree.json.
bool IsTree(const fs::path& folder) {
    // With an error code a missing or unreachable marker just means that this is no tree, and
    // nothing is thrown.
    std::error_code ec;
    if (!fs::is_regular_file(folder / kTreeFile, ec)) return false;
    const std::vector<std::uint8_t> bytes = ReadFile(folder / kTreeFile);
    return std::string(bytes.begin(), bytes.end()).find(kTreeFormat) != std::string::npos;
}

// Guards the replacement at the end of GenerateTree: a target passes if it does not exist, is
// empty or holds an earlier tree. Nothing has been created yet when this runs, so a refusal leaves
// the disk as it was.
bool CheckTarget(const fs::path& out, std::string& error) {
    std::error_code ec;
    if (!fs::exists(out, ec)) return true;
    if (!fs::is_directory(out, ec)) {
        error = out.string() + " exists and is not a folder; choose a new folder for the tree";
        return false;
    }
    if (fs::is_empty(out, ec) || IsTree(out)) return true;
    error = out.string() + " is not empty and holds no content tree (no " + kTreeFile +
            "); choose an empty or new folder, so that nothing else gets replaced";
    return false;
}

// Builds one tree below `root` and is meant for a single Run, since the lists it gathers are not
// cleared. Run's own thread makes the calls, backgrounds and pictures while a second thread makes
// the songs; each of them hands its parallel work to RunParallel.
class Generator {
public:
    // hardware_concurrency may return 0 when the number is unknown, which clamp turns into 1; a
    // machine with 12 gets 8. A thread count given in the options is used as it is.
    Generator(const fs::path& root, const KitOptions& options)
        : root_(root), work_(root / ".work"), options_(options),
          plan_(MakePlan(options.seed, options.calls, options.songs)),
          threads_(options.threads ? options.threads : std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) {}

    // The order matters: MakeCalls has to come before MakeResourcePackage, whose manifest names
    // the calls' bundles, and WriteAnswers has to follow the songs, the calls and the resource
    // package, because it needs the facts of all of them.
    void Run(KitSummary& summary) {
        fs::create_directories(work_);
        const std::string voice = VoiceSourceName(options_.voice);
        Say("plan: " + Plural(plan_.calls.size(), "call", "calls") + " in " +
            Plural(plan_.callCategories.size(), "category", "categories") + ", " + Plural(plan_.songs.size(), "song", "songs") +
            " in " + Plural(plan_.songCategories.size(), "category", "categories") + ", " +
            Plural(plan_.backgrounds.size(), "background", "backgrounds") + "; seed " + std::to_string(options_.seed) + ", " +
            std::to_string(threads_) + " threads");

        // Songs wait on ffmpeg; they are made alongside the calls.
        std::exception_ptr songFailure;
        // If making the calls throws, the jthread's destructor still waits for the songs to end,
        // and `songFailure` outlives the thread because it is declared first.
        std::jthread songs([&] {
            try {
                MakeSongs();
            } catch (...) {
                // An exception that left the thread's function would end the program, so it is
                // kept and thrown again on Run's thread.
                songFailure = std::current_exception();
            }
        });
        MakeCalls(voice);
        MakeResourcePackage();
        // `songFailure` and songLine_ are written by the other thread and may be read only after
        // this.
        songs.join();
        if (songFailure) std::rethrow_exception(songFailure);
        // The song thread leaves its line here instead of printing it, so progress comes from one
        // thread and the lines do not mix.
        Say(songLine_);
        MakePictures();
        WriteAnswers();
        // The scratch folder lies inside the tree. It must go before the files are counted, or the
        // voices and videos in it would be counted and moved into place with the rest.
        fs::remove_all(work_);

        summary.calls = static_cast<int>(plan_.calls.size());
        summary.songs = static_cast<int>(plan_.songs.size());
        summary.categories = static_cast<int>(plan_.callCategories.size() + plan_.songCategories.size());
        summary.backgrounds = backgroundBundles_;
        summary.voice = voice;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_))
            if (entry.is_regular_file()) ++summary.files, summary.bytes += entry.file_size();
    }

private:
    // A null progress stream means silence; endl flushes, so each line shows while the work goes
    // on.
    void Say(const std::string& line) {
        if (options_.progress) *options_.progress << line << std::endl;
    }

    fs::path File(const std::string& path) const { return root_ / "files" / path; }

    // Works in two passes: the assets are made in parallel, then packed one by one, because
    // PackBundle may run on the main thread only. For the same reason this must not be moved to a
    // thread of its own as the songs are.
    void MakeCalls(const std::string& voice) {
        const auto start = Clock::now();
        std::vector<CallAssets> made(plan_.calls.size());
        RunParallel(made.size(), threads_, [&](std::size_t i) {
            const CallPlan& call = plan_.calls[i];
            // Each task writes just its own element, so no lock is needed, and the call's id in
            // the scratch name keeps parallel voices from overwriting each other.
            made[i] = MakeCallAssets(call, options_.seed, options_.voice, work_ / (call.id + ".voice.wav"));
        });
        Say("calls: " + Plural(made.size(), "character", "characters") + " drawn, voiced (" + voice + ") and animated in " +
            Seconds(start));

        const auto packing = Clock::now();
        std::uintmax_t bytes = 0;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const CallPlan& call = plan_.calls[i];
            const std::vector<std::uint8_t> bundle = PackBundle(made[i].assets, "the bundle of " + call.id);
            // The manifest names bundles relative to the bundle folder. The cut is by length
            // alone, so CallMainFile's path has to begin with that folder.
            bundleNames_.push_back(CallMainFile(call.id).substr(AssetBundleFolder().size()));
            const fs::path file = File(PackagePath(call.id));
            fs::create_directories(file.parent_path());
            WritePackage(file, {{CallMainFile(call.id), bundle}});
            Record(call.id, file);
            bytes += packages_[call.id].size;
        }
        Say("calls: " + Plural(made.size(), "package", "packages") + " packed, " + Mebibytes(bytes) + " in " + Seconds(packing));
    }

    // Makes the package that the calls share: it draws the background variants in parallel, packs
    // them one after another as MakeCalls does, and puts a manifest of the calls' and backgrounds'
    // bundles in front.
    void MakeResourcePackage() {
        const auto start = Clock::now();
        std::vector<std::pair<const BackgroundPlan*, int>> variants;
        // Flattens the backgrounds into one list for the parallel loop, with variants counted from
        // 1: two backgrounds with 3 and 2 variants give 5 entries. The pointers stay valid because
        // the plan is not changed after it is made.
        for (const BackgroundPlan& background : plan_.backgrounds)
            for (int n = 1; n <= background.variants; ++n) variants.emplace_back(&background, n);
        std::vector<std::vector<PackageEntry>> made(variants.size());
        RunParallel(made.size(), threads_, [&](std::size_t i) {
            made[i] = MakeBackgroundAssets(*variants[i].first, variants[i].second, options_.seed);
        });
        std::vector<PackageEntry> entries;
        for (std::size_t i = 0; i < made.size(); ++i) {
            // `made` has the same order as `variants`, so index i names the background that its
            // assets belong to.
            const auto& [background, n] = variants[i];
            const std::string file = BackgroundFile(background->name, n);
            entries.push_back({file, PackBundle(made[i], "the background " + background->name + "/" + std::to_string(n))});
            bundleNames_.push_back(file.substr(AssetBundleFolder().size()));
        }
        // Sorting comes after the last name is added and before the manifest is packed, so the
        // manifest's order does not depend on the order in which the bundles were made.
        std::sort(bundleNames_.begin(), bundleNames_.end());
        entries.insert(entries.begin(), PackageEntry{ManifestFile(), PackManifest(bundleNames_)});
        const fs::path file = File(ResourcePackagePath());
        fs::create_directories(file.parent_path());
        WritePackage(file, entries);
        // The version is computed from the finished package, so the file is read back; a VersionOf
        // of 42 gives "1.42".
        const std::vector<std::uint8_t> bytes = ReadFile(file);
        char version[32];
        std::snprintf(version, sizeof version, "1.%lld", static_cast<long long>(VersionOf(bytes)));
        resourceVersion_ = version;
        backgroundBundles_ = static_cast<int>(variants.size());
        Say("resource: " + Plural(variants.size(), "background bundle", "background bundles") +
            " and the manifest bundle packed, " + Mebibytes(bytes.size()) + " in " + Seconds(start));
    }

    // Runs on the song thread, beside MakeCalls and MakeResourcePackage. It therefore stays away
    // from Say and bundleNames_, and what it throws reaches the caller through Run.
    void MakeSongs() {
        // Returning before the encoder is looked for lets a tree without songs be made where
        // ffmpeg is not installed.
        if (plan_.songs.empty()) {
            songLine_ = "songs: none";
            return;
        }
        if (!HaveVideoEncoder())
            throw std::runtime_error("ffmpeg is not installed: install Debian's ffmpeg (scripts/bootstrap.sh does) "
                                     "or generate the tree with --songs 0");
        const auto start = Clock::now();
        std::vector<std::uintmax_t> sizes(plan_.songs.size());
        RunParallel(plan_.songs.size(), threads_, [&](std::size_t i) {
            const SongPlan& song = plan_.songs[i];
            // The video is named after the song's id, so parallel songs write to different files;
            // it stays in the scratch folder and only its bytes go into the package.
            const fs::path video = work_ / (song.id + ".mp4");
            MakeSongVideo(song, options_.seed, work_, video);
            const fs::path file = File(PackagePath(song.id));
            fs::create_directories(file.parent_path());
            WritePackage(file, {{SongMainFile(song.id), ReadFile(video)}});
            sizes[i] = fs::file_size(file);
        });
        std::uintmax_t bytes = 0;
        // The facts are recorded here after the parallel part, when every package is complete on
        // disk.
        for (std::size_t i = 0; i < plan_.songs.size(); ++i) {
            Record(plan_.songs[i].id, File(PackagePath(plan_.songs[i].id)));
            bytes += sizes[i];
        }
        songLine_ = "songs: " + Plural(plan_.songs.size(), "video", "videos") + " made with ffmpeg and packed, " +
                    Mebibytes(bytes) + " in " + Seconds(start);
    }

    // Called by Run's thread for calls and by the song thread for songs, which can happen at the
    // same time, so the entry is stored under the lock. The file is read before the lock is taken,
    // so one thread does not hold up the other while it reads.
    void Record(const std::string& id, const fs::path& package) {
        const std::vector<std::uint8_t> bytes = ReadFile(package);
        const std::lock_guard lock(packagesMutex_);
        packages_[id] = {VersionOf(bytes), static_cast<std::int32_t>(bytes.size())};
    }

    // Collects the pictures as jobs first and then draws, encodes and writes them in parallel, so
    // that thumbnails of all kinds and the event pictures share one loop.
    void MakePictures() {
        const auto start = Clock::now();
        // `draw` makes the picture in colour; `grey` has it turned to greyscale just before it is
        // encoded.
        struct Job {
            std::string path;
            std::function<Image()> draw;
            bool grey;
        };
        std::vector<Job> jobs;
        // Adds two jobs with the same drawing function, so the picture is drawn once for each
        // version and neither job waits for the other.
        auto thumbnails = [&](const std::string& colourPath, const std::string& greyPath, std::function<Image()> draw) {
            jobs.push_back({colourPath, draw, false});
            jobs.push_back({greyPath, std::move(draw), true});
        };
        // The lambdas refer to elements of plan_, which outlive the jobs; iterating over copies
        // here would leave them with dangling references.
        for (const CallPlan& call : plan_.calls)
            thumbnails(ThumbnailPath(call.id, false), ThumbnailPath(call.id, true),
                       [&call] { return ContentThumbnail(call.colour, call.number); });
        for (const SongPlan& song : plan_.songs)
            thumbnails(ThumbnailPath(song.id, false), ThumbnailPath(song.id, true),
                       [&song] { return ContentThumbnail(song.colour, song.number); });
        for (const auto* categories : {&plan_.callCategories, &plan_.songCategories})
            for (const CategoryPlan& category : *categories)
                thumbnails(CategoryThumbnailPath(category.id, false), CategoryThumbnailPath(category.id, true),
                           [&category] { return CategoryThumbnail(category.colour, category.number); });
        // Taken before the event pictures join the list, so that the progress line counts
        // thumbnails alone: 18 calls, 5 songs and 4 categories make 27 * 2 = 54.
        const std::size_t thumbnailCount = jobs.size();
        const CategoryPlan& eventCategory = EventCategory(plan_);
        jobs.push_back({CategoryEventPicturePath(), [&] { return CategoryEventPicture(eventCategory.colour, eventCategory.number); }, false});
        // front() needs at least one call, which GenerateTree makes sure of by refusing fewer than
        // 1.
        jobs.push_back({KeypadEventPicturePath(), [&] { return KeypadEventPicture(plan_.calls.front().colour); }, false});
        RunParallel(jobs.size(), threads_, [&](std::size_t i) {
            const Image picture = jobs[i].draw();
            WriteFile(File(jobs[i].path), EncodePng(jobs[i].grey ? picture.Greyscale(kGreyLift) : picture));
        });
        WriteFile(File(NoticePagePath()), NoticePage());
        WriteFile(File(FaqPagePath()), FaqPage());
        WriteFile(File(StorePagePath()), StorePage());
        Say("pictures: " + Plural(thumbnailCount, "thumbnail", "thumbnails") + ", 2 event pictures and 3 pages in " + Seconds(start));
    }

    // Needs packages_ complete and resourceVersion_ set, so it runs as the last step that writes
    // into the tree.
    void WriteAnswers() {
        WriteFile(root_ / "api/terms.json", TermsAnswer());
        WriteFile(root_ / "api/privacy.json", PrivacyAnswer());
        WriteFile(root_ / "api/version.json", VersionAnswer(plan_, resourceVersion_));
        WriteFile(root_ / "api/contents.json", ContentsAnswer(plan_, packages_));
        WriteFile(root_ / "api/songs.json", SongsAnswer(plan_, packages_));
        // Put together by hand: the values are numbers and a fixed word, so nothing needs
        // escaping.
        WriteFile(root_ / kTreeFile, "{\"format\": \"" + std::string(kTreeFormat) + "\", \"version\": 1, \"seed\": " +
                                         std::to_string(options_.seed) + ", \"calls\": " + std::to_string(plan_.calls.size()) +
                                         ", \"songs\": " + std::to_string(plan_.songs.size()) + "}\n");
        Say("answers: terms, privacy, version (resource " + resourceVersion_ + "), contents, songs");
    }

    // The temporary folder that the tree is built in, not the final target; it must not end up in
    // any text written to the tree.
    fs::path root_;
    fs::path work_;
    KitOptions options_;
    Plan plan_;
    unsigned threads_;
    // Filled by MakeCalls and MakeResourcePackage, both on Run's thread, and complete only when
    // the latter packs the manifest.
    std::vector<std::string> bundleNames_;
    std::mutex packagesMutex_;
    // Keyed by the id of a call or song; the contents and songs answers are both written from it.
    std::map<std::string, PackageFacts> packages_;
    std::string resourceVersion_;
    std::string songLine_;
    int backgroundBundles_ = 0;
};

}  // namespace

// Builds beside the target so that an earlier tree stays untouched while the new one is made.
// Returns false with `error` set when the counts, the target or the generating fail.
bool GenerateTree(const fs::path& outDir, const KitOptions& options, KitSummary& summary, std::string& error) {
    const auto start = Clock::now();
    if (options.calls < 1 || options.calls > kMaxCalls || options.songs < 0 || options.songs > kMaxSongs) {
        error = "calls must be 1.." + std::to_string(kMaxCalls) + " and songs 0.." + std::to_string(kMaxSongs);
        return false;
    }
    std::error_code ec;
    fs::path out = fs::absolute(outDir, ec).lexically_normal();
    // A path such as "/data/tree/" has an empty last part after normalising; its parent is
    // "/data/tree", which gives the temporary folder a proper name below.
    if (out.filename().empty()) out = out.parent_path();
    if (ec || out == out.root_path()) {
        error = outDir.string() + " cannot hold the tree; name a folder for it";
        return false;
    }
    if (!CheckTarget(out, error)) return false;
    // mkdtemp makes just the last folder, so those above it have to exist first; a failure here is
    // reported together with its own.
    fs::create_directories(out.parent_path(), ec);
    // "/data/tree" gives "/data/.tree.partial-XXXXXX". A neighbour normally shares the target's
    // file system, which the rename at the end needs, since a folder cannot be renamed onto
    // another one.
    std::string pattern = (out.parent_path() / ("." + out.filename().string() + ".partial-XXXXXX")).string();
    // mkdtemp replaces the six X in place, so afterwards `pattern` holds the name of the folder it
    // made.
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a folder beside " + out.string() + " to build the tree in; check that its folder is writable";
        return false;
    }
    const fs::path staging = pattern;
    try {
        Generator(staging, options).Run(summary);
        // A folder cannot be renamed over one that has content, so the old tree is removed first,
        // and only once the new one is complete.
        if (fs::exists(out)) fs::remove_all(out);
        fs::rename(staging, out);
    } catch (const std::exception& failure) {
        // The error code keeps a failed clean-up from throwing out of the handler and hiding the
        // message of the first failure.
        fs::remove_all(staging, ec);
        error = failure.what();
        return false;
    }
    summary.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (options.progress) {
        // The line is put together in a stream of its own, so fixed and setprecision do not stay
        // set on the caller's stream.
        std::ostringstream line;
        line << "done: " << summary.calls << " calls, " << summary.songs << " songs, " << summary.categories
             << " categories, " << summary.backgrounds << " backgrounds, " << summary.files << " files, "
             << Mebibytes(summary.bytes) << " in " << std::fixed << std::setprecision(1) << summary.seconds << " s -> "
             << out.string();
        *options.progress << line.str() << std::endl;
    }
    return true;
}

}  // namespace contentkit
