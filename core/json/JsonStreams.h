#pragma once
// The stream rules of the JSON readers and writers: a reader is read whole
// and closed, a writer is closed (a file) or flushed when the work ends.

#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>

namespace Quellix::Ostrel {

class JsonStreams {
public:
    static std::string ReadWhole(std::istream& stream) {
        std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        if (auto* file = dynamic_cast<std::ifstream*>(&stream)) file->close();
        return text;
    }
    static void CloseWriter(std::ostream& stream) {
        if (auto* file = dynamic_cast<std::ofstream*>(&stream)) {
            file->close();
        } else {
            stream.flush();
        }
    }
};

}  // namespace Quellix::Ostrel
