/*
 * Computes MD5 through an OpenSSL digest context that each hasher owns. Construction starts a
 * digest, updates feed it, and finishing it starts the next on the same context. The one-shot hex
 * functions run that sequence on a temporary hasher. Library failures surface as
 * InvalidOperationException.
 */
#include "base/Md5.h"

#include "base/Exceptions.h"

#include <openssl/evp.h>

namespace base {

struct Md5::Context {
    struct Free {
        void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> ctx{EVP_MD_CTX_new()};

    void Start() {
        // Allocating the context can give null, which the member initialiser does not check, so it
        // is caught here before first use.
        if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) {
            throw InvalidOperationException("MD5 is not available from the crypto library.");
        }
    }
};

Md5::Md5() : context_(std::make_unique<Context>()) { context_->Start(); }
// Defined here because unique_ptr needs the complete Context to delete it.
Md5::~Md5() = default;
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

void Md5::Update(std::span<const std::uint8_t> bytes) {
    // An empty span may hold a null pointer; skipping it leaves the digest unchanged.
    if (bytes.empty()) return;
    if (EVP_DigestUpdate(context_->ctx.get(), bytes.data(), bytes.size()) != 1) {
        throw InvalidOperationException("MD5 update failed.");
    }
}

void Md5::Update(std::string_view text) {
    Update(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Md5::Digest Md5::Final() {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_->ctx.get(), digest.data(), &length) != 1 || length != digest.size()) {
        throw InvalidOperationException("MD5 finalisation failed.");
    }
    // A finalised context takes no more updates until it is initialised again.
    context_->Start();
    return digest;
}

std::string Md5::ToHex(const Digest& digest) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * digest.size());
    for (std::uint8_t byte : digest) {
        // High half first, so 0x0A becomes "0a".
        hex.push_back(kHexDigits[byte >> 4]);
        hex.push_back(kHexDigits[byte & 0xF]);
    }
    return hex;
}

std::string Md5::HexOf(std::span<const std::uint8_t> bytes) {
    Md5 md5;
    md5.Update(bytes);
    return ToHex(md5.Final());
}

std::string Md5::HexOf(std::string_view text) {
    Md5 md5;
    md5.Update(text);
    return ToHex(md5.Final());
}

}  // namespace base
