// The system's trusted authorities, read off the caller's thread.

#include "engine/web/native/TrustStore.h"

#include <openssl/x509_vfy.h>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TrustStoreTest, ReadsTheSystemsAuthorities) {
    TrustStore trust;
    X509_STORE* const store = trust.Store();
    EXPECT_TRUE(trust.ready());
    ASSERT_NE(store, nullptr);
    EXPECT_GT(sk_X509_OBJECT_num(X509_STORE_get0_objects(store)), 0) << "the system's bundle holds certificates";
}

}  // namespace
}  // namespace engine
