#pragma once
// What a child asks of the layout group it is in: minimum, preferred and
// flexible sizes (negative: not set), or to be left out. A change marks the
// groups it sits in for layout.

#include "engine/object/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore) { Set(ignoreLayout_, ignore); }
    float minWidth() const { return minWidth_; }
    void SetMinWidth(float size) { Set(minWidth_, size); }
    float minHeight() const { return minHeight_; }
    void SetMinHeight(float size) { Set(minHeight_, size); }
    float preferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float size) { Set(preferredWidth_, size); }
    float preferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float size) { Set(preferredHeight_, size); }
    float flexibleWidth() const { return flexibleWidth_; }
    void SetFlexibleWidth(float size) { Set(flexibleWidth_, size); }
    float flexibleHeight() const { return flexibleHeight_; }
    void SetFlexibleHeight(float size) { Set(flexibleHeight_, size); }

protected:
    void OnEnable() override { MarkLayout(); }
    void OnDisable() override { MarkLayout(); }

private:
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        MarkLayout();
    }
    void MarkLayout();

    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
};

}  // namespace engine
