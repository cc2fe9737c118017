/*
 * Turns items into text, reading each variable's value at the moment of the call.
 */
#include "framework/networking/QueryItem.h"

namespace Quellix {

std::string QueryItem::CurrentValue() const {
    if (!Value.UseConstant && !Value.Variable) return {};
    return Value.Value();
}

std::string QueryItem::ToString() const { return Name + "=" + CurrentValue(); }

std::string Query::ToString() const {
    std::string text;
    // Two items give "a=1&b=2"; no items give the empty text. Names and values are not escaped.
    for (std::size_t i = 0; i < QueryItems.size(); ++i) {
        if (i > 0) text += '&';
        text += QueryItems[i].ToString();
    }
    return text;
}

std::string UrlComponents::FullAddress() const { return Url + "/?" + Query.ToString(); }

}  // namespace Quellix
