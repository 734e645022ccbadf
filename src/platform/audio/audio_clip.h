#pragma once
// A sound held in memory: mono float samples in -1..1 at a sample rate.

#include <memory>
#include <string>
#include <vector>

namespace fb {

struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    std::vector<float> samples;

    double duration_s() const {
        return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0;
    }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace fb
