// dalbo-savefile: shows a save file as JSON and writes one from JSON, for support and tests.
#include "GraphJson.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/MappedFile.h"
#include "engine/nrbf/Decoder.h"
#include "engine/nrbf/Encoder.h"
#include "persist/SaveFileSchema.h"

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Printed to stdout with status 0 when help is asked for, and to stderr with status 2 when the
// arguments don't fit. Write's unknown-ROOT message repeats the four names, so keep both texts in
// step.
constexpr const char* kUsage =
    "usage: dalbo-savefile dump FILE\n"
    "         print the save file FILE as JSON\n"
    "       dalbo-savefile write ROOT JSON_FILE OUT_FILE\n"
    "         write OUT_FILE from JSON_FILE; ROOT is the kind of save file:\n"
    "         appData, notification, characterData or categoryData\n"
    "       dalbo-savefile --help\n";

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An empty optional becomes a Failure naming the path, so callers always get a mapped file.
// `*file` is an lvalue, hence the explicit move out of the optional.
engine::MappedFile OpenFile(const std::string& path) {
    std::optional<engine::MappedFile> file = engine::MappedFile::OpenIfExists(path);
    if (!file) throw Failure("cannot open " + path + ": no such file");
    return std::move(*file);
}

// The whole JSON string is built before anything is printed, so a FormatError leaves stdout empty.
void Dump(const std::string& file) {
    const engine::MappedFile bytes = OpenFile(file);
    try {
        std::cout << GraphToJson(engine::nrbf::Decode(bytes.bytes()));
    } catch (const engine::nrbf::FormatError& error) {
        throw Failure(file + " is not a readable save file: " + error.what());
    }
}

// ROOT is checked before the JSON file is opened, and encoding finishes before the output is
// touched, so bad input leaves an existing OUT_FILE as it was.
void Write(const std::string& root, const std::string& jsonFile, const std::string& outFile) {
    const engine::nrbf::TypePtr rootType = SaveFileSchema::RootType(root);
    if (!rootType) {
        throw Failure("unknown ROOT \"" + root + "\" (use appData, notification, characterData or categoryData)");
    }
    const engine::MappedFile json = OpenFile(jsonFile);
    std::string bytes;
    try {
        bytes = engine::nrbf::Encode(JsonToGraph(json.bytes(), rootType));
    } catch (const JsonError& error) {
        throw Failure(jsonFile + ": " + error.what());
    } catch (const std::invalid_argument& error) {
        // Needs its own handler: invalid_argument is a logic_error, while JsonError is a
        // runtime_error.
        throw Failure(jsonFile + ": " + error.what());
    }
    engine::WriteFileAtomically(outFile, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return 0;
    }
    try {
        // Sizes include the command word: `dump FILE` is 2, `write ROOT JSON_FILE OUT_FILE` is 4.
        // A known command with the wrong count gets the usage text.
        if (args[0] == "dump" && args.size() == 2) {
            Dump(args[1]);
        } else if (args[0] == "write" && args.size() == 4) {
            Write(args[1], args[2], args[3]);
        } else {
            std::cerr << kUsage;
            return 2;
        }
    } catch (const std::exception& error) {
        // Copied because what() is read-only; newlines become spaces to keep the report on one
        // line.
        std::string message = error.what();
        for (char& c : message) {
            if (c == '\n') c = ' ';
        }
        std::cerr << "dalbo-savefile: " << message << "\n";
        return 1;
    }
    return 0;
}
