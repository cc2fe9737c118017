/*
 * Sends characters to either a string or an output stream, with the string taking precedence
 * wherever both are tested. A pooled sink holds its borrowed string inside itself and points
 * m_Builder at it, which shapes both the move and the disposal. After Dispose both targets are
 * null, so later writes are dropped and ToString gives empty text.
 */
#include "core/text/StringStream.h"

#include <fstream>
#include <sstream>

#include "core/text/RecycledStringBuilder.h"

namespace Quellix::Ostrel {

StringStream StringStream::ForBuilder() {
    StringStream stream;
    stream.m_Pooled = RecycledStringBuilder::Borrow();
    stream.m_OwnsPooled = true;
    stream.m_Builder = &stream.m_Pooled;
    return stream;
}

// An owned builder moves to a new address, so m_Builder must point at this object's m_Pooled; a
// caller's builder keeps its pointer.
StringStream::StringStream(StringStream&& other) noexcept
    : m_Pooled(std::move(other.m_Pooled)),
      m_OwnsPooled(other.m_OwnsPooled),
      m_Builder(other.m_OwnsPooled ? &m_Pooled : other.m_Builder),
      m_Writer(other.m_Writer) {
    // Emptying the source makes its destructor's Dispose do nothing, so the builder is not
    // returned twice and the writer is not closed early.
    other.m_OwnsPooled = false;
    other.m_Builder = nullptr;
    other.m_Writer = nullptr;
}

void StringStream::Put(char c, int32_t n) {
    // A negative count would turn into a huge size_t in append.
    if (n <= 0) return;
    if (m_Builder != nullptr) {
        m_Builder->append(static_cast<size_t>(n), c);
    } else if (m_Writer != nullptr) {
        for (int32_t i = 0; i < n; ++i) m_Writer->put(c);
    }
}

void StringStream::Put(std::string_view s) {
    if (m_Builder != nullptr) {
        m_Builder->append(s);
    } else if (m_Writer != nullptr) {
        m_Writer->write(s.data(), static_cast<std::streamsize>(s.size()));
    }
}

std::string StringStream::ToString() const {
    if (m_Builder != nullptr) return *m_Builder;
    if (const auto* text = dynamic_cast<const std::ostringstream*>(m_Writer)) return text->str();
    // std::stringstream does not derive from std::ostringstream, so it needs its own cast.
    if (const auto* both = dynamic_cast<const std::stringstream*>(m_Writer)) return both->str();
    return {};
}

void StringStream::Dispose() {
    // Clearing the flag makes a second Dispose harmless, which matters because the destructor
    // calls it again.
    if (m_OwnsPooled) {
        RecycledStringBuilder::Return(std::move(m_Pooled));
        m_OwnsPooled = false;
    }
    if (m_Writer != nullptr) {
        if (auto* file = dynamic_cast<std::ofstream*>(m_Writer)) {
            file->close();
        } else {
            m_Writer->flush();
        }
    }
    m_Builder = nullptr;
    m_Writer = nullptr;
}

}  // namespace Quellix::Ostrel
