// The installed families, as fontconfig lists them.
#include "toolkit/canvas/FontFaces.h"

#include <set>

#include <fontconfig/fontconfig.h>

namespace fontengine {

// Returns an empty list when fontconfig cannot build the query or the result set.
std::vector<std::string> ScalableFamilies() {
    // Entries that share a first family name collapse to one here.
    std::set<std::string> seen;
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (pat != nullptr && os != nullptr) {
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        if (FcFontSet* set = FcFontList(nullptr, pat, os)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* family = nullptr;
                // Index 0 takes a font's first family name. The string belongs to the pattern, so
                // it is copied before the set is destroyed.
                if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
                    seen.insert(reinterpret_cast<const char*>(family));
            }
            FcFontSetDestroy(set);
        }
    }
    if (os != nullptr) FcObjectSetDestroy(os);
    if (pat != nullptr) FcPatternDestroy(pat);
    return {seen.begin(), seen.end()};
}

}  // namespace fontengine
