#include "options/CQuillaPPOptionsFibro.h"

#include <array>

namespace {

// The first control of each row (check, colour, type, width follow it), in the order of the
// fibromyalgia series of the graph settings; the last five rows have check and colour only.
constexpr std::array<int, 26> kRowStarts = {2893, 2908, 2912, 2916, 2922, 2926, 2930, 2934, 2938,
                                            2942, 2946, 2950, 2954, 2958, 2962, 2966, 2970, 2974,
                                            2978, 2982, 2986, 2990, 2992, 2994, 2996, 2998};
constexpr int kFirstMeasurement = 21;

} // namespace

CQuillaPPOptionsFibro::CQuillaPPOptionsFibro(DiarySession& session, const DiaryConfig& config,
                                             bool configRead, QWidget* parent)
    : CQuillaPPOptionsDiaryPage(kTemplate, session, config, configRead, parent)
{
    for (int s = 0; s < static_cast<int>(kRowStarts.size()); ++s) {
        const int first = kRowStarts[static_cast<std::size_t>(s)];
        if (s < kFirstMeasurement) {
            AddGraphRow(first, first + 1, first + 2, first + 3, s, true);
        } else {
            AddGraphRow(first, first + 1, 0, 0, s, true);
        }
    }
    ShowGraphRows();
}
