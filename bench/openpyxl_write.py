"""Writes the rows of a CSV file (header first) to an .xlsx workbook with openpyxl, the
way bench_logger_export writes the same rows; prints the seconds the workbook took, from
its creation to its file saved, and the process's peak memory.

    /usr/bin/python3 openpyxl_write.py ROWS.csv OUT.xlsx [normal|write_only]
"""
import csv
import resource
import sys
import time

from openpyxl import Workbook


def number(text):
    """Integers stay integers, as the program's table types them."""
    try:
        return int(text)
    except ValueError:
        return float(text)


def main():
    source, target = sys.argv[1], sys.argv[2]
    write_only = len(sys.argv) > 3 and sys.argv[3] == "write_only"
    with open(source, newline="") as f:
        reader = csv.reader(f)
        header = next(reader)
        rows = [[number(cell) for cell in row] for row in reader]

    started = time.perf_counter()
    book = Workbook(write_only=write_only)
    sheet = book.create_sheet() if write_only else book.active
    sheet.append(header)
    for row in rows:
        sheet.append(row)
    book.save(target)
    elapsed = time.perf_counter() - started

    peak_kb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(f"WRITE_S {elapsed:.6f} ROWS {len(rows)} PEAK_KB {peak_kb}", flush=True)


if __name__ == "__main__":
    main()
