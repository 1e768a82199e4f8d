"""What a screenshot of the check-tests page shows, read from its pixels by the
page's colours: the marks of the coverage matrix and the columns and rows
they stand in, the gap columns, the bars of problem rows, and each chart's
frame with the line, the answer level and the wrap break drawn in it.
"""

import png_pixels


def clusters(values, tolerance=3):
    """Sorted distinct values, those within `tolerance` of the previous one joined."""
    groups = []
    for value in sorted(values):
        if groups and value - groups[-1][-1] <= tolerance:
            groups[-1].append(value)
        else:
            groups.append([value])
    return [sum(group) / len(group) for group in groups]


def nearest(centres, value):
    return min(range(len(centres)), key=lambda index: abs(centres[index] - value))


def sized(regions, low_width, high_width, low_height, high_height=10 ** 6):
    return [box for box, _ in regions
            if low_width <= box[2] - box[0] + 1 <= high_width and low_height <= box[3] - box[1] + 1 <= high_height]


class Picture:
    def __init__(self, image, colours):
        self.image, self.colours = image, colours
        self.runs = {name: png_pixels.runs(image, colour) for name, colour in colours.items()}
        self.areas = {}

    def regions(self, name):
        if name not in self.areas:
            self.areas[name] = png_pixels.regions(self.runs[name])
        return self.areas[name]

    def matrix_marks(self):
        """The marks as a set of (column, row) by the order in which their
        centres stand, with the x of each column and the y of each row."""
        boxes = sized(self.regions("mark"), 9, 15, 9, 15)
        xs = clusters((box[0] + box[2]) / 2 for box in boxes)
        ys = clusters((box[1] + box[3]) / 2 for box in boxes)
        cells = {(nearest(xs, (box[0] + box[2]) / 2), nearest(ys, (box[1] + box[3]) / 2)) for box in boxes}
        return cells, xs, ys, len(boxes)

    def gap_columns(self):
        """The tinted cells of gap columns: the x middle of each column and how
        many cells it has."""
        boxes = sized(self.regions("gap_tint"), 8, 40, 8, 40)
        middles = [(box[0] + box[2]) / 2 for box in boxes]
        xs = clusters(middles)
        return [(x, sum(1 for middle in middles if abs(middle - x) <= 3)) for x in xs]

    def gap_headers(self):
        """The x middles of the red headers of gap columns."""
        return clusters((box[0] + box[2]) / 2 for box in sized(self.regions("gap"), 12, 40, 40, 400))

    def plot_area(self, box):
        """The top and bottom y of a chart's axis: the tallest area of the axis
        colour within the chart's frame."""
        _, top, _, bottom = self.tallest_inside("axis", box)
        return top, bottom

    def problem_bars(self):
        """The y middles of the bars that mark problem rows in the table."""
        return [(box[1] + box[3]) / 2 for box in sized(self.regions("problem_edge"), 4, 7, 10, 40)]

    def table_rules(self, least_width=300):
        """The lines under the table's rows: (y, left, right) of each, top down."""
        return [(box[1], box[0], box[2]) for box in sized(self.regions("rule"), least_width, 10 ** 6, 1, 1)]

    def gap_box(self):
        """The box around the gaps in words, from its red left edge to the right
        end of the content."""
        edges = sized(self.regions("gap"), 5, 7, 20)
        if not edges:
            return None
        left, top, _, bottom = edges[0]
        return left + 7, top, self.image.content_box()[2], bottom + 1

    def chart_frames(self):
        """Each chart's frame (left, top, right, bottom) in reading order; a
        problem row's chart is framed in the problem colour."""
        frames = sized(self.regions("card") + self.regions("problem_edge"), 200, 400, 60)
        return sorted(frames, key=lambda box: (box[1], box[0]))

    def tallest_inside(self, name, box):
        """The box of the tallest area of a colour within a box."""
        left, top, right, bottom = box
        boxes = [area for area, _ in self.regions(name)
                 if top < area[1] and area[3] < bottom and left < area[0] and area[2] < right]
        return max(boxes, key=lambda area: area[3] - area[1])

    def inside(self, name, box):
        """The runs of a colour within a box."""
        left, top, right, bottom = box
        return [(y, first, last) for y, first, last in self.runs[name]
                if top < y < bottom and left < first and last < right]


def pixel_count(runs):
    return sum(last - first + 1 for _, first, last in runs)


def busiest_row(runs):
    """The y with the most pixels of the runs (a dashed level line)."""
    totals = {}
    for y, first, last in runs:
        totals[y] = totals.get(y, 0) + last - first + 1
    return max(totals, key=totals.get) if totals else None
