#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vantor::host
{
// The instrument's benchmark settings: idle, and 1, 8, 16, 32 and 50 sounding voices, each with the five effect
// sections off (their parts empty) and on (filled); then 1, 8 and 50 voices with the five sections again, played
// with the mod wheel, expression and pitch bend moving in every block (see ControllerStream.h). In the split
// keyboard every key from 60 up sounds the four upper sections and every key below 60 the two bass sections, one
// voice each.
struct BenchScenario
{
    std::string name;
    int voices = 0;
    bool effects = false;
    std::vector<std::pair<std::string, float>> settings; // parameter name, normalised value
    std::vector<int> notes; // held for the whole run
    bool controllerStream = false; // every block brings the controller stream
};

inline std::vector<BenchScenario> instrumentBenchScenarios()
{
    const std::vector<std::string> upper { "Viola", "Violin", "Trumpet", "Horn" };
    const std::vector<std::string> bass { "Contra Bass", "Cello" };
    const std::vector<std::string> effects { "Chorus", "Tinctor", "EQ", "Delay", "Spring Reverb" };

    struct Shape
    {
        int voices;
        std::vector<std::string> sections;
        std::vector<int> notes;
    };
    const std::vector<Shape> shapes {
        { 0, { "Viola", "Violin", "Trumpet", "Horn", "Contra Bass", "Cello" }, {} },
        { 1, { "Viola" }, { 69 } },
        { 8, upper, { 64, 71 } },
        { 16, upper, { 60, 64, 67, 71 } },
        { 32, upper, { 60, 62, 64, 65, 67, 69, 71, 72 } },
        { 50,
          { "Viola", "Violin", "Trumpet", "Horn", "Contra Bass", "Cello" },
          { 60, 62, 64, 65, 67, 69, 71, 72, 36, 38, 40, 41, 43, 45, 47, 48, 50 } },
    };

    std::vector<BenchScenario> scenarios;
    for (const bool withEffects : { false, true })
    {
        for (const auto& shape : shapes)
        {
            BenchScenario s;
            s.voices = shape.voices;
            s.effects = withEffects;
            s.name = (shape.voices == 0 ? std::string ("idle") : std::to_string (shape.voices) + " voices")
                     + (withEffects ? ", five effects" : ", no effects");
            s.settings.push_back ({ "Sample Poly", 1.0f });
            for (const auto* group : { &upper, &bass })
                for (const auto& section : *group)
                {
                    bool on = false;
                    for (const auto& wanted : shape.sections)
                        on = on || wanted == section;
                    s.settings.push_back ({ section, on ? 1.0f : 0.0f });
                }
            for (const auto& effect : effects)
                s.settings.push_back ({ effect, withEffects ? 1.0f : 0.0f });
            s.notes = shape.notes;
            scenarios.push_back (std::move (s));
        }
    }
    // The same chords as a player's hands move the controllers, beside the plain ones.
    const auto plainCount = scenarios.size();
    for (const int voices : { 1, 8, 50 })
        for (std::size_t i = 0; i < plainCount; ++i)
            if (scenarios[i].voices == voices && scenarios[i].effects)
            {
                auto s = scenarios[i];
                s.name = std::to_string (voices) + " voices + controllers, five effects";
                s.controllerStream = true;
                scenarios.push_back (std::move (s));
            }
    return scenarios;
}
} // namespace vantor::host
