#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstddef>

class QTemporaryDir;

// What the benchmarks share: their set-up and how they sum up rounds.
namespace BenchSupport {

// Offscreen unless a platform is named, and a data folder of the run's own,
// so a benchmark never touches the member's.
void prepareEnvironment(const QTemporaryDir &data);

// A photo-like square picture (smooth colour with noise) as JPEG.
QByteArray photoJpeg(int side);

template <typename List>
double median(List values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename List>
double percentile95(List values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min<std::size_t>(values.size() - 1, std::size_t(values.size() * 0.95))];
}

} // namespace BenchSupport
