#include "game/art/sounds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/synth.h"

namespace game::art::sounds {

fb::AudioClipRef underwater_music(int sample_rate) {
    // 80 beats a minute, eight beats a chord, four chords: 24 seconds, D dorian.
    constexpr double beat = 0.75;
    constexpr double chord_len = 8 * beat;
    constexpr int kChords = 4;
    // Every voice straight into one buffer of the loop.
    fb::SampleBuffer pads(sample_rate, kChords * chord_len, true);
    std::vector<fb::Tone> melody_tones;

    const float chords[kChords][5] = {
        {50, 53, 57, 60, 64},  // Dm9
        {46, 50, 53, 57, 60},  // Bbmaj9
        {48, 53, 57, 60, 64},  // Fmaj7 over C
        {48, 52, 55, 57, 62},  // C6 add 9
    };
    const float bass[kChords] = {38, 34, 41, 36};
    const int arp[8] = {0, 2, 4, 3, 1, 3, 4, 2};

    for (int c = 0; c < kChords; ++c) {
        const double at = c * chord_len;
        // Pads: three slightly detuned voices per note, a slow rise and a long overlap into
        // the next chord (the loop wraps the last chord's tail onto the first).
        for (float note : chords[c]) {
            for (float detune : {-0.0035f, 0.0f, 0.0041f}) {
                fb::Tone t;
                t.start_s = at;
                t.length_s = chord_len + 1.5;
                t.freq_hz = fb::midi_to_hz(note) * (1.0f + detune);
                t.amplitude = 0.045f;
                t.wave = fb::Tone::Wave::Organ;
                t.attack_s = 1.6f;
                t.release_s = 2.2f;
                t.vibrato_hz = 0.2f + 0.05f * static_cast<float>(c);
                t.vibrato_depth = 0.0015f;
                pads.add(t);
            }
        }
        fb::Tone b;
        b.start_s = at;
        b.length_s = chord_len;
        b.freq_hz = fb::midi_to_hz(bass[c]);
        b.amplitude = 0.16f;
        b.attack_s = 0.4f;
        b.release_s = 1.0f;
        pads.add(b);

        // A slow arpeggio in eighths, an octave up, with a quieter echo three sixteenths later.
        for (int step = 0; step < 16; ++step) {
            const float note = chords[c][arp[step % 8]] + 12.0f;
            for (int echo = 0; echo < 2; ++echo) {
                fb::Tone t;
                t.start_s = at + step * 0.5 * beat + echo * 0.75 * beat;
                t.length_s = 1.2;
                t.freq_hz = fb::midi_to_hz(note);
                t.amplitude = echo ? 0.03f : 0.075f;
                t.wave = fb::Tone::Wave::Triangle;
                t.attack_s = 0.006f;
                t.decay_s = 0.28f;
                t.release_s = 0.3f;
                melody_tones.push_back(t);
            }
        }
    }

    // Bubbly plucks: short notes of the pentatonic scale that glide up as they fade, at
    // repeatable random moments.
    fb::Lcg rng{20240611u};
    const float scale[6] = {74, 76, 79, 81, 84, 86};
    for (int i = 0; i < 22; ++i) {
        fb::Tone t;
        t.start_s = rng.range(0.0f, static_cast<float>(kChords * chord_len));
        t.length_s = rng.range(0.08f, 0.16f);
        t.freq_hz = fb::midi_to_hz(scale[rng.next() % 6]);
        t.end_freq_hz = t.freq_hz * rng.range(1.6f, 2.4f);
        t.amplitude = rng.range(0.03f, 0.06f);
        t.attack_s = 0.003f;
        t.decay_s = 0.045f;
        t.release_s = 0.01f;
        melody_tones.push_back(t);
    }
    for (const fb::Tone& t : melody_tones) pads.add(t);

    // The sea: low-passed noise that swells twice per loop.
    pads.add_noise(0.0, kChords * chord_len, 0.35f, 300.0f, 0.0f, 0.0f, 77u,
                   2.0f / static_cast<float>(kChords * chord_len), 0.8f);

    auto clip = std::make_shared<fb::AudioClip>();
    clip->name = "UnderwaterMusic";
    clip->sample_rate = sample_rate;
    clip->samples = pads.take_samples();
    float loudest = 0.0f;
    for (float s : clip->samples) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0.0f)
        for (float& s : clip->samples) s *= 0.6f / loudest;
    return clip;
}

fb::AudioClipRef bite(int sample_rate) {
    fb::SampleBuffer b(sample_rate, 0.2, false);
    for (double at : {0.0, 0.075}) {
        fb::Tone t;
        t.start_s = at;
        t.length_s = 0.09;
        t.freq_hz = 420.0f;
        t.end_freq_hz = 130.0f;
        t.amplitude = 0.6f;
        t.wave = fb::Tone::Wave::Triangle;
        t.attack_s = 0.002f;
        t.decay_s = 0.03f;
        b.add(t);
        b.add_noise(at, 0.04, 0.5f, 2500.0f, 0.001f, 0.012f, 5u);
    }
    b.normalise(0.8f);
    return b.to_clip("Bite");
}

fb::AudioClipRef power_up(int sample_rate) {
    fb::SampleBuffer b(sample_rate, 0.7, false);
    const float notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        fb::Tone t;
        t.start_s = 0.08 * i;
        t.length_s = 0.7 - 0.08 * i;
        t.freq_hz = fb::midi_to_hz(notes[i]);
        t.amplitude = 0.25f;
        t.wave = fb::Tone::Wave::Square;
        t.attack_s = 0.004f;
        t.decay_s = 0.12f;
        t.release_s = 0.05f;
        b.add(t);
    }
    fb::Tone shimmer;
    shimmer.length_s = 0.45;
    shimmer.freq_hz = 600.0f;
    shimmer.end_freq_hz = 2400.0f;
    shimmer.amplitude = 0.1f;
    shimmer.attack_s = 0.05f;
    shimmer.decay_s = 0.15f;
    shimmer.release_s = 0.05f;
    b.add(shimmer);
    b.normalise(0.8f);
    return b.to_clip("PowerUp");
}

fb::AudioClipRef death(int sample_rate) {
    fb::SampleBuffer b(sample_rate, 1.1, false);
    fb::Tone fall;
    fall.length_s = 1.1;
    fall.freq_hz = 440.0f;
    fall.end_freq_hz = 98.0f;
    fall.amplitude = 0.4f;
    fall.wave = fb::Tone::Wave::Triangle;
    fall.attack_s = 0.01f;
    fall.decay_s = 0.6f;
    fall.release_s = 0.3f;
    fall.vibrato_hz = 7.0f;
    fall.vibrato_depth = 0.03f;
    b.add(fall);
    fb::Tone thump;
    thump.length_s = 0.3;
    thump.freq_hz = 110.0f;
    thump.end_freq_hz = 45.0f;
    thump.amplitude = 0.5f;
    thump.decay_s = 0.08f;
    b.add(thump);
    b.add_noise(0.0, 0.5, 0.3f, 600.0f, 0.005f, 0.15f, 9u);
    b.normalise(0.8f);
    return b.to_clip("Death");
}

fb::AudioClipRef level_complete(int sample_rate) {
    fb::SampleBuffer b(sample_rate, 1.8, false);
    const float run[4] = {67, 71, 74, 79};
    for (int i = 0; i < 4; ++i) {
        fb::Tone t;
        t.start_s = 0.11 * i;
        t.length_s = 0.35;
        t.freq_hz = fb::midi_to_hz(run[i]);
        t.amplitude = 0.22f;
        t.wave = fb::Tone::Wave::Organ;
        t.attack_s = 0.005f;
        t.decay_s = 0.15f;
        t.release_s = 0.05f;
        b.add(t);
    }
    // A bell-like chord: each note with an inharmonic partial that fades sooner.
    for (float note : {79.0f, 83.0f, 86.0f, 91.0f}) {
        fb::Tone t;
        t.start_s = 0.45;
        t.length_s = 1.35;
        t.freq_hz = fb::midi_to_hz(note);
        t.amplitude = 0.15f;
        t.attack_s = 0.004f;
        t.decay_s = 0.5f;
        t.release_s = 0.2f;
        b.add(t);
        t.freq_hz *= 2.76f;
        t.amplitude = 0.05f;
        t.decay_s = 0.18f;
        b.add(t);
    }
    b.normalise(0.8f);
    return b.to_clip("LevelComplete");
}

fb::AudioClipRef click(int sample_rate) {
    fb::SampleBuffer b(sample_rate, 0.045, false);
    // A bright blip that drops a fifth as it fades, over a breath of filtered noise: a tap
    // on glass rather than a beep.
    fb::Tone t;
    t.length_s = 0.04;
    t.freq_hz = 1760.0f;
    t.end_freq_hz = 1175.0f;
    t.amplitude = 0.5f;
    t.wave = fb::Tone::Wave::Triangle;
    t.attack_s = 0.001f;
    t.decay_s = 0.009f;
    t.release_s = 0.01f;
    b.add(t);
    b.add_noise(0.0, 0.02, 0.12f, 4000.0f, 0.0005f, 0.004f, 97u);
    b.normalise(0.5f);
    return b.to_clip("Click");
}

}  // namespace game::art::sounds
