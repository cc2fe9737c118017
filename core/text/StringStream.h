#pragma once
// A character sink over a string builder or a text writer (std::ostream).
// Over a builder borrowed from the pool, Dispose returns it; over a writer,
// Dispose closes it (a file stream) or flushes it.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace Quellix::Ostrel {

class StringStream {
public:
    // Over a builder borrowed from RecycledStringBuilder's pool.
    static StringStream ForBuilder();
    static StringStream ForWriter(std::ostream& writer) { return StringStream(&writer); }

    // Over the caller's builder or writer; a null one leaves the sink unset.
    explicit StringStream(std::string* builder) : m_Builder(builder) {}
    explicit StringStream(std::ostream* writer) : m_Writer(writer) {}
    StringStream(StringStream&& other) noexcept;
    StringStream& operator=(StringStream&&) = delete;
    StringStream(const StringStream&) = delete;
    ~StringStream() { Dispose(); }

    // Writes c n times (a writer gets one write per character).
    void Put(char c, int32_t n = 1);
    void Put(std::string_view s);

    // The builder's whole text; a writer's text when it is a string stream.
    std::string ToString() const;
    void Dispose();

private:
    StringStream() = default;

    std::string m_Pooled;  // the borrowed builder, when this sink owns one
    bool m_OwnsPooled = false;
    std::string* m_Builder = nullptr;
    std::ostream* m_Writer = nullptr;
};

}  // namespace Quellix::Ostrel
