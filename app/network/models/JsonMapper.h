#pragma once
// Maps the server's JSON answers onto the models: each key fills the field of the same name
// (exact case), arrays become lists, numbers take the field's integer width. Keys outside the
// model are ignored; a missing key or a null leaves the field empty (none, "" or 0). A value
// of the wrong JSON type (or a number outside the field's width) also leaves the field empty
// and is logged as a warning with its key path; a wrong element of a list is left out.
#include <stdexcept>
#include <string_view>

namespace VxNetwork {

// The text is not JSON (malformed, truncated, invalid UTF-8, empty), or its top level is not
// an object. what() is the parser's message.
class JsonFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonMapper {
public:
    // T is one of the answer models: VersionInfo, VersionInfoResult, Notice, Event, Resource,
    // AgreementInfo, AgreementInfoResult, ContentsInfo, ContentsInfoResult, Category, Content.
    // Throws JsonFormatError only; never anything for the values inside a well-formed text.
    template <class T>
    static T ToObject(std::string_view json);
};

}  // namespace VxNetwork
