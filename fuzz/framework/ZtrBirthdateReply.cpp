// The back end's birth-date reply: it either gives the install's birth date
// (whole Unix seconds in "birth_date") or raises an error that changes
// nothing; it never crashes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "framework/ztr/Schema.h"
#include "framework/ztr/SessionMan.h"
#include "fuzz/framework/ZtrFuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Quellix::ZTR;
    static fuzzing::FuzzEngine run;
    static SessionMan sessions;
    const int64_t before = sessions.BirthDay().Ticks();
    try {
        sessions.ReceiveBirthdate(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        if (sessions.BirthDay().Ticks() != before) fuzzing::Fail("a refused reply changed the birth date");
        return 0;
    }
    const int64_t seconds = Schema::UnixSeconds(sessions.BirthDay().Ticks());
    if (std::any_cast<int64_t>(Schema::BaseLog()[Schema::Column(Schema::Base::birth_date)]) != seconds) {
        fuzzing::Fail("the base column does not follow the birth date");
    }
    return 0;
}
