// The pages of a PDF file as its page objects give them.
#pragma once

#include "platform/testing/TestFolder.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace arv::test {

struct TPdfPages {
    int count = 0;
    std::vector<std::pair<double, double>> sizes; // points
};

inline TPdfPages ReadPdfPages(const std::string& name) {
    const std::string bytes = FileBytes(name);
    TPdfPages out;
    for (size_t at = bytes.find("/Type"); at != std::string::npos;
         at = bytes.find("/Type", at + 1)) {
        size_t k = at + 5;
        while (k < bytes.size() && bytes[k] == ' ') ++k;
        if (bytes.compare(k, 5, "/Page") == 0 && k + 5 < bytes.size() && bytes[k + 5] != 's')
            ++out.count;
    }
    // The file's numbers have points whatever the locale (sscanf would read
    // them with the desktop's decimal comma).
    for (size_t at = bytes.find("/MediaBox"); at != std::string::npos;
         at = bytes.find("/MediaBox", at + 1)) {
        size_t k = bytes.find('[', at);
        double box[4] = {-1, -1, 0, 0};
        int read = 0;
        for (; k != std::string::npos && read < 4; ++read) {
            k = bytes.find_first_not_of(" [", k);
            if (k == std::string::npos) break;
            const auto [end, ec] =
                std::from_chars(bytes.data() + k, bytes.data() + bytes.size(), box[read]);
            if (ec != std::errc()) break;
            k = static_cast<size_t>(end - bytes.data());
        }
        if (read == 4) out.sizes.emplace_back(box[2], box[3]);
    }
    return out;
}

} // namespace arv::test
