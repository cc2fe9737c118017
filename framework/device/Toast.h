#pragma once
// Whether the native toast may show (the game's start-up sets it to the
// debug-build flag). This program shows no toast itself.

namespace Quellix::Ambit::Native {

class Toast {
public:
    static bool IsEnabled() { return isEnabled_; }
    static void SetEnabled(bool isEnabled) { isEnabled_ = isEnabled; }

private:
    static inline bool isEnabled_ = true;
};

class NativeApi {
public:
    static void SetToastEnabled(bool isEnabled) { Toast::SetEnabled(isEnabled); }
};

}  // namespace Quellix::Ambit::Native
