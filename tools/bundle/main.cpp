// dalbo-bundle: makes asset bundles (.movra3d) from folders and shows what a bundle holds, so
// that content is packed without code. The format: resources/bundles/README.md.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/core/CommandLine.h"

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = R"(usage: dalbo-bundle pack DIR OUT [--manifest FILE]
       dalbo-bundle list FILE
       dalbo-bundle --help
)";

// Starts with a line break, which leaves a blank line after kUsage when main prints the two
// together.
constexpr const char* kHelp = R"(
pack DIR OUT [--manifest FILE]
  Packs every file below the folder DIR into the bundle file OUT (written whole, replacing
  an old one). Each file becomes one asset whose name is its path relative to DIR with "/",
  lower-cased: DIR/Assets/Resource_Editor/Contents/Dalbo/dalbo_0001.quabe becomes the asset
  "assets/resource_editor/contents/dalbo/dalbo_0001.quabe". Lay the folder out the way the
  application names its assets.
  The extension gives the asset's kind:
    .quabe template    .mat material    .movra scene        .bytes table   .anim clip
    .controller animator  .ogg music    .wav sound          .mp4 movie     .png .exr texture
  Templates (.quabe, .movra) use the JSON template format of resources/templates/README.md
  and are checked against the application's component types; pictures, WAV and Ogg Vorbis
  files are checked to decode. Any other extension, two names that differ only in case or a
  file that does not load stops the packing with a message naming the file.
  A file DIR/manifest.json (or FILE given with --manifest) is not an asset: it makes OUT a
  manifest bundle, holding the dependency table of your bundles as the asset
  "assetbundlemanifest":
    { "bundles": { "assets/.../dalbo_0001.quabe.movra3d": ["assets/.../shared.mat.movra3d"] } }
  Each bundle name lists the bundles it needs directly; names are lower-cased.
  A folder with only manifest.json makes a bundle with only the manifest.

list FILE
  Prints each asset of the bundle FILE with its kind and size in bytes, and, for a manifest
  bundle, each bundle's dependencies.

Exit status: 0 on success, 1 when packing or reading fails, 2 for a wrong command line.
)";

// Returns the exit status for a failed run, so that callers can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "dalbo-bundle: " << message << "\n";
    return 1;
}

// Gathers everything in the writer first and writes OUT last, so a folder or manifest that is
// refused ends the run before Write is called. Each step hands its reason back through the shared
// error string.
int Pack(const std::string& folder, const std::string& out, const std::optional<std::string>& manifest) {
    engine::BundleWriter writer;
    std::string error;
    if (!writer.AddFolder(folder, error)) return Fail(error);
    if (manifest && !writer.AddManifestFile(*manifest, error)) return Fail(error);
    // Counted only after both the folder and the --manifest file have been added, because either
    // one may supply the content.
    if (writer.AssetCount() == 0) return Fail(folder + ": nothing to pack (no files and no manifest)");
    if (!writer.Write(out, error)) return Fail(error);
    std::cout << "packed " << writer.AssetCount() << (writer.AssetCount() == 1 ? " asset" : " assets") << " into " << out
              << "\n";
    return 0;
}

// Prints one row per asset and, for a manifest bundle, the dependency table after it.
int List(const std::string& file) {
    engine::BundleResult opened = engine::AssetBundle::LoadFromFile(file);
    if (!opened) return Fail(opened.error);
    // Only a reference to what the result holds, so opened has to stay in scope for as long as
    // bundle is used.
    engine::AssetBundle& bundle = *opened.bundle;
    std::cout << file << ": " << bundle.Assets().size() << " assets\n";
    // setw applies to the next output only and is therefore set again for each column. The kind is
    // padded on the right to 10 characters and the size on the left to 12, so a size of 512 gets
    // nine spaces before it. Longer values are not cut; they push the name to the right.
    for (const engine::BundleAssetInfo& info : bundle.Assets())
        std::cout << std::left << std::setw(10) << engine::KindName(info.kind) << std::right << std::setw(12)
                  << info.size << "  " << info.name << "\n";
    if (!bundle.IsManifestBundle()) return 0;
    auto manifest = bundle.LoadManifest();
    // By now the asset rows are already on standard output, so this failure gives a partial
    // listing together with status 1.
    if (!manifest) return Fail(file + ": the manifest does not load");
    std::cout << "dependencies:\n";
    for (const auto& [name, dependencies] : manifest->Table()) {
        std::cout << "  " << name << " ->";
        if (dependencies.empty()) std::cout << " (none)";
        // The first dependency follows a space and later ones a comma, giving "a -> b, c"; a
        // bundle without any prints "a -> (none)".
        for (std::size_t i = 0; i < dependencies.size(); ++i) std::cout << (i ? ", " : " ") << dependencies[i];
        std::cout << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Asked before the command is looked at, so help works without a valid command.
    if (engine::HelpAsked(args)) {
        std::cout << kUsage << kHelp;
        return 0;
    }
    auto usageError = [](const std::string& mistake) { return engine::ReportUsageError("dalbo-bundle", mistake, kUsage); };
    if (args.empty()) return usageError("no command given");
    const std::string& command = args[0];
    // Once this check has passed, anything other than "pack" must be "list"; the plain else branch
    // and the final choice below rely on that.
    if (command != "pack" && command != "list") return usageError("unknown command \"" + command + "\"");
    engine::CommandLine line(command);
    // Declared outside the branches because the parser is given them as targets and they are read
    // after Parse.
    std::string folder, out, file;
    std::optional<std::string> manifest;
    if (command == "pack") {
        line.Positional("DIR", folder);
        line.Positional("OUT", out);
        line.Value("--manifest", manifest).Once();
    } else {
        line.Positional("FILE", file);
    }
    // The command itself is skipped, which is valid because args is known not to be empty here. An
    // empty string from Parse means success.
    if (const std::string mistake = line.Parse({args.begin() + 1, args.end()}); !mistake.empty()) return usageError(mistake);
    return command == "pack" ? Pack(folder, out, manifest) : List(file);
}
