// dalbo-savefile: shows a save file as JSON and writes one from JSON, for support and tests.
#include "GraphJson.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/CommandLine.h"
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

constexpr const char* kUsage =
    "usage: dalbo-savefile dump FILE\n"
    "         print the save file FILE as JSON\n"
    "       dalbo-savefile write ROOT JSON_FILE OUT_FILE\n"
    "         write OUT_FILE from JSON_FILE; ROOT is the kind of save file:\n"
    "         appData, notification, characterData or categoryData\n"
    "       dalbo-savefile --help\n";

// A failure whose text is already complete for the user, naming the file or argument concerned;
// main prints it after the program name.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Only a missing file is turned into a Failure here; anything OpenIfExists throws itself passes
// through to main.
engine::MappedFile OpenFile(const std::string& path) {
    std::optional<engine::MappedFile> file = engine::MappedFile::OpenIfExists(path);
    if (!file) throw Failure("cannot open " + path + ": no such file");
    // The move is needed because *file is part of the optional, not a local that return would move
    // by itself.
    return std::move(*file);
}

void Dump(const std::string& file) {
    const engine::MappedFile bytes = OpenFile(file);
    try {
        // The whole text is built before any of it is printed, so a file that fails to decode
        // leaves standard output empty.
        std::cout << GraphToJson(engine::nrbf::Decode(bytes.bytes()));
    } catch (const engine::nrbf::FormatError& error) {
        throw Failure(file + " is not a readable save file: " + error.what());
    }
}

// Checks ROOT before opening any file, and touches outFile only once the JSON has been fully
// converted and encoded, so a mistake in the JSON leaves an existing outFile as it was.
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
        // JsonError derives from std::runtime_error and not from std::invalid_argument, so each
        // needs its own handler to get the JSON file's name in front.
        throw Failure(jsonFile + ": " + error.what());
    } catch (const std::invalid_argument& error) {
        throw Failure(jsonFile + ": " + error.what());
    }
    // Outside the try block, so that a failed write is not blamed on the JSON file.
    engine::WriteFileAtomically(outFile, bytes);
}

// The fields are filled by ParseCommand according to name; those of the other command stay empty.
struct Command {
    std::string name;  // "dump" or "write"
    std::string file;  // dump
    std::string root, jsonFile, outFile;  // write
};

// The mistake in the command line, or "".
std::string ParseCommand(const std::vector<std::string>& args, Command& command) {
    // Must come before args[0] is read, which needs at least one argument.
    if (args.empty()) return "no command given";
    command.name = args[0];
    engine::CommandLine line(command.name);
    if (command.name == "dump") {
        line.Positional("FILE", command.file);
    } else if (command.name == "write") {
        line.Positional("ROOT", command.root);
        line.Positional("JSON_FILE", command.jsonFile);
        line.Positional("OUT_FILE", command.outFile);
    } else {
        return "unknown command \"" + command.name + "\"";
    }
    // The command name is left out, since only what follows it is positional: for "dump a.sav"
    // Parse sees just "a.sav", which ends up in command.file.
    return line.Parse({args.begin() + 1, args.end()});
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (engine::HelpAsked(args)) {
        std::cout << kUsage;
        return 0;
    }
    Command command;
    // A mistake in the command line is reported together with the usage text and never reaches the
    // try block below, whose failures exit with 1.
    if (const std::string mistake = ParseCommand(args, command); !mistake.empty())
        return engine::ReportUsageError("dalbo-savefile", mistake, kUsage);
    try {
        // The plain else is enough, because ParseCommand accepts no names but "dump" and "write".
        if (command.name == "dump")
            Dump(command.file);
        else
            Write(command.root, command.jsonFile, command.outFile);
    } catch (const std::exception& error) {
        std::string message = error.what();
        // Keeps the report on one line even when an exception's text spans several: "a\nb" is
        // printed as "a b".
        for (char& c : message) {
            if (c == '\n') c = ' ';
        }
        std::cerr << "dalbo-savefile: " << message << "\n";
        return 1;
    }
    return 0;
}
