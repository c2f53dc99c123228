"""How the sheet export cuts a sheet into chunks (no LibreOffice needed)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "officedispatcher"))

import sheetexport  # noqa: E402


def rows_of(points):
    """measure() over rows that are each this many points long."""
    return lambda first, last: (last - first + 1) * points


class ChunkPlan(unittest.TestCase):
    def test_budget_is_the_area_over_the_extent_within_the_length_caps(self):
        cases = [(600, 12288), (6000, 16777216 // 6000), (1024, 12288), (16777216, 1), (0, 0), (-5, 0)]
        for across, budget in cases:
            self.assertEqual(sheetexport.budget_points(across), budget, across)

    def test_the_start_row_of_each_step_is_counted_twice(self):
        chunks, left_out = sheetexport.plan_chunks(0, 40, 100, rows_of(15))
        self.assertEqual([last - first + 1 for first, last in chunks], [6, 5, 5, 5, 5, 5, 5, 4])
        self.assertIsNone(left_out)
        # Chunks follow each other without a gap or an overlap, from the used range's start.
        chunks, _ = sheetexport.plan_chunks(7, 40, 100, rows_of(15))
        self.assertEqual(chunks[0][0], 7)
        self.assertEqual(chunks[-1][1], 46)
        self.assertTrue(all(b[0] == a[1] + 1 for a, b in zip(chunks, chunks[1:])))

    def test_a_row_longer_than_the_budget_is_a_chunk_of_its_own(self):
        chunks, _ = sheetexport.plan_chunks(0, 3, 10, rows_of(50))
        self.assertEqual(chunks, [(0, 0), (1, 1), (2, 2)])

    def test_chunks_past_the_limit_are_reported_as_left_out(self):
        chunks, left_out = sheetexport.plan_chunks(0, 40, 100, rows_of(15), limit=3)
        self.assertEqual(len(chunks), 3)
        self.assertEqual(left_out, (16, 39))


if __name__ == "__main__":
    unittest.main()
