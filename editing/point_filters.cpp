/*
 * Defines the filter that appends each incoming figure to out unchanged.
 */
#include "editing/point_filters.h"

static void pass_every_cell(Stroke &, int, const FigureList &in, FigureList &out) {
    out.insert(out.end(), in.begin(), in.end());
}

const PointFilter FILTER_NONE = {pass_every_cell};
