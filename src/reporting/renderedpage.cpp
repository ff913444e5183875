/*
 * Searches a page's primitives for texts in drawing order; the pointers returned point into the
 * page and hold only while its list of primitives is unchanged.
 */
#include "reporting/renderedpage.h"

std::vector<const RenderedPage::Text*> RenderedPage::texts() const {
    std::vector<const Text*> found;
    for (const Primitive& primitive : primitives) {
        if (const auto* text = std::get_if<Text>(&primitive))
            found.push_back(text);
    }
    return found;
}

const RenderedPage::Text* RenderedPage::findText(const QString& text) const {
    for (const Primitive& primitive : primitives) {
        const auto* candidate = std::get_if<Text>(&primitive);
        if (candidate && candidate->text == text)
            return candidate;
    }
    return nullptr;
}
