// Seeded mutations of valid drawing files, for the tests that feed them to
// the readers. QUILLO_FUZZ_CASES sets the number of cases (the sanitizer run
// asks for 100,000).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "drawing/drawing_file.h"
#include "tests/drawing/sample_files.h"

inline size_t FuzzCases() {
    const char* cases = std::getenv("QUILLO_FUZZ_CASES");
    return cases ? std::strtoull(cases, nullptr, 10) : 3000;
}

inline std::vector<DrawingFile> Seeds() {
    std::vector<DrawingFile> seeds{DrawingFile{}, HandMadeFile()};
    for (uint32_t seed = 1; seed <= 6; ++seed)
        seeds.push_back(SampleHistory(seed).Make(8, 5, 2));
    return seeds;
}

class Mutator {
public:
    explicit Mutator(uint32_t seed) : m_random(seed) {}

    uint32_t Pick(uint32_t high) {
        return std::uniform_int_distribution<uint32_t>(0, high)(m_random);
    }

    // Changes to the records themselves, which pass every check of the
    // bytes and meet the replay's: ids moved onto others, records repeated,
    // moved between steps or turned into another kind of change.
    void MutateRecords(DrawingFile& file) {
        std::vector<DrawingStep*> steps;
        for (auto* list : {&file.undo, &file.redo})
            for (DrawingStep& step : *list)
                steps.push_back(&step);
        if (steps.empty())
            return;
        DrawingStep& step = *steps[Pick(static_cast<uint32_t>(steps.size() - 1))];
        DrawingStep& other = *steps[Pick(static_cast<uint32_t>(steps.size() - 1))];
        const uint32_t id = Pick(3) == 0 ? m_random() : Pick(40);
        switch (Pick(5)) {
        case 0:
            step.pointsAdded.push_back({id, 1, 2});
            break;
        case 1:
            step.pointsErased.push_back(id);
            break;
        case 2:
            step.shapesChanged.push_back({id, 0, {id}});
            break;
        case 3:
            step.shapesErased.push_back(id);
            break;
        case 4:
            if (!step.pointsAdded.empty()) {
                other.pointsChanged.push_back(step.pointsAdded.back());
                step.pointsAdded.pop_back();
            }
            break;
        case 5:
            if (!step.shapesAdded.empty())
                step.shapesAdded.back().id = id;
            break;
        }
    }

    void Mutate(std::vector<uint8_t>& bytes) {
        for (uint32_t n = Pick(3) + 1; n > 0 && !bytes.empty(); --n) {
            const size_t at = Pick(static_cast<uint32_t>(bytes.size() - 1));
            switch (Pick(6)) {
            case 0:
                bytes[at] ^= uint8_t(1u << Pick(7));
                break;
            case 1:
                bytes[at] = uint8_t(Pick(255));
                break;
            case 2:
                SetWord(bytes, at);
                break;
            case 3:
                bytes.resize(at);
                break;
            case 4:
                bytes.insert(bytes.begin() + at, Pick(8) + 1, uint8_t(Pick(255)));
                break;
            case 5:
                bytes.erase(bytes.begin() + at,
                            bytes.begin() + std::min(bytes.size(), at + Pick(12) + 1));
                break;
            case 6: {
                const size_t length = std::min<size_t>(Pick(24) + 1, bytes.size() - at);
                std::vector<uint8_t> copy(bytes.begin() + at, bytes.begin() + at + length);
                bytes.insert(bytes.begin() + Pick(static_cast<uint32_t>(bytes.size())),
                             copy.begin(), copy.end());
                break;
            }
            }
        }
        // Most cases get a valid checksum, so that they reach the checks
        // behind it.
        if (bytes.size() >= kDrawingFileHeaderSize && Pick(9) != 0)
            Reseal(bytes);
    }

private:
    // Counts and ids near their edges.
    void SetWord(std::vector<uint8_t>& bytes, size_t at) {
        static const uint32_t values[] = {0, 1, 2, 3, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000};
        const uint32_t value = values[Pick(7)];
        for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
            bytes[at + i] = uint8_t(value >> (8 * i));
    }

    std::mt19937 m_random;
};

// The cases in turn: every other one a file whose records changed before it
// was encoded, the others a file whose bytes changed after.
class MutatedFiles {
public:
    MutatedFiles() : m_seeds(Seeds()), m_mutator(20261225) {}

    std::vector<uint8_t> Next(size_t c) {
        DrawingFile seed = m_seeds[m_mutator.Pick(static_cast<uint32_t>(m_seeds.size() - 1))];
        if (c % 2 == 0) {
            m_mutator.MutateRecords(seed);
            return EncodeDrawingFile(seed);
        }
        std::vector<uint8_t> bytes = EncodeDrawingFile(seed);
        m_mutator.Mutate(bytes);
        return bytes;
    }

private:
    std::vector<DrawingFile> m_seeds;
    Mutator m_mutator;
};
