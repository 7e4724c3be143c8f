#include "dsp/common/MorrowModulationSlot.h"

#include "dsp/common/Random.h"

#include <algorithm>
#include <cmath>

void MorrowModulationSlot::reset (float* cell)
{
    source = cell;
    secondSource = cell;
    destination = cell;
    amount = 0.0f;
    output = 0.0f;
    state = 0.0f;
}

void MorrowModulationSlot::process()
{
    const float a = *source;
    const float v = *secondSource;
    const float q = amount;
    const float d = depth;
    float& s = state;
    float& o = output;

    enum class Apply
    {
        add,
        addScaledBySource,
        multiplyOnePlus,
        multiply
    };
    Apply apply = Apply::add;

    switch (kind)
    {
        case 0:
            o = (v * d + q) * a;
            *destination += o;
            return;
        case 1: o = a + q; break;
        case 2: o = a * q; break;
        case 3: o = std::clamp (a * q, -1.0f, 1.0f); break;
        case 4: o = std::min (q, a); break;
        case 5: o = std::max (q, a); break;
        case 6: o = a > q ? 2.0f * q - a : a; break;
        case 7: o = a < q ? 2.0f * q - a : a; break;
        case 8: o = a + q * a * (a * a - 1.0f); break;
        case 9: o = std::sin (a * q); break;
        case 10: o = std::exp (a * q); break;
        case 11: o = a + q > 4.54e-5f ? std::log (a + q) : -10.0f; break;
        case 12: o = a > q ? 1.0f : 0.0f; break;
        case 13: o = std::floor (a * q + 0.5f) * s; break;
        case 14: o = (std::floor (a * q) + 0.5f) * s; break;
        case 15:
            s = s - q;
            if (s < 0.0f)
            {
                s += 1.0f;
                o = a;
            }
            break;
        case 16:
            if (s > o)
            {
                o = o + q * (s - o + 1.0f);
                if (o > s)
                    s = randomBipolar();
            }
            else
            {
                o = o - q * (o - s + 1.0f);
                if (o < s)
                    s = randomBipolar();
            }
            apply = Apply::addScaledBySource;
            break;
        case 17:
            o = a * std::sin (s);
            s = std::fmod (s + q, 6.2831855f);
            break;
        case 18:
            o = std::sin (s);
            s = std::fmod (s + q * std::exp (2.3025851f * a), 6.2831855f);
            break;
        case 19:
            if (s < 1.0f)
            {
                o = s * a;
                s += q;
            }
            else
                o = a;
            break;
        case 20:
            if (s < 1.0f)
            {
                if (s > 0.5f)
                    o = (2.0f * s - 1.0f) * a;
                s += q;
            }
            else
                o = a;
            break;
        case 21:
            s = s + (1.0f - s) * q;
            o = s * a;
            break;
        case 22:
            if (s < 1.0f)
            {
                o = s * a;
                s = s * q;
            }
            else
                o = a;
            break;
        case 23:
            if (s < 1.0f)
            {
                o = s < 0.5f ? 2.0f * a * s : 2.0f * a * (1.0f - s);
                s += q;
            }
            break;
        case 24:
            if (s < 1.0f)
            {
                o = a;
                s += q;
            }
            else
                o = 0.0f;
            break;
        case 25: o = o + (a - o) * q; break;
        case 26:
            if (a > o)
                o = std::min (o + q, a);
            else if (a < o)
                o = std::max (o - q, a);
            break;
        case 27:
            if (a > o)
                o = a;
            else
                o = o + (1e-10f - o) * q;
            break;
        case 28:
            o = o + (a - s) + (1e-10f - o) * q;
            s = a;
            break;
        case 29: o = -8.0f * (a - q) * (a - q); break;
        case 97: o = std::min (0.0f, a - q); break;
        case 98: o = std::max (0.0f, a - q); break;
        case 99:
            o = (v * d + q) * a;
            apply = Apply::multiplyOnePlus;
            break;
        case 100:
            o = 2.0f * a * q - q;
            apply = Apply::multiplyOnePlus;
            break;
        case 101:
        {
            const float c = a * v * d + q;
            o = c > 0.0f ? 1.0f - c * (1.0f - a) : 1.0f + c * a;
            apply = Apply::multiply;
            break;
        }
        case 119:
            if (s < 1.0f)
            {
                o = a * (1.0f - s);
                s += q;
            }
            else
                o = 0.0f;
            break;
        case 120:
            if (s < 1.0f)
            {
                o = s > 0.5f ? (2.0f - 2.0f * s) * a : a;
                s += q;
            }
            else
                o = 0.0f;
            break;
        case 121:
            s = s + (1.0f - s) * q;
            o = a - s * a;
            break;
        case 122:
            if (s < 1.0f)
            {
                o = a - s * a;
                s = s * q;
            }
            break;
        case 123:
            if (s < 1.0f)
            {
                o = s < 0.5f ? 2.0f * a * (0.5f - s) : 2.0f * a * (s - 0.5f);
                s += q;
            }
            else
                o = a;
            break;
        case 124:
            if (s < 1.0f)
            {
                o = 0.0f;
                s += q;
            }
            else
                o = a;
            break;
        default: break;
    }

    switch (apply)
    {
        case Apply::add: *destination += o * d; break;
        case Apply::addScaledBySource: *destination += a * d * o; break;
        case Apply::multiplyOnePlus: *destination *= 1.0f + o; break;
        case Apply::multiply: *destination *= o; break;
    }
}
