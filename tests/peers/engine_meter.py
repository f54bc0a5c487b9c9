#!/usr/bin/python3
"""A pymodbus meter for the multi-link engine's commands: holding and input registers are
one table (a value written with function 16 reads back with function 4), 0x0000..0x3FFF.

Register 0x32E4 holds the slave address 0x0011, 0x32DA..0x32DE the serial-number block
(its last six bytes "ZK1234"), 0x32E5..0x32E7 the device type "ZRV-01".

    --rtu-pty         RTU on a pseudo-terminal: prints "RTU <device>"
    --rtu-tcp PORT    RTU frames over TCP: prints "RTUTCP <port>"

Then "READY"; serves until standard input ends or reads "quit".
"""

import argparse
import asyncio
import logging
import os
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pymodbus_server import joined_ptys, start, start_serial, wait_for_quit  # noqa: E402
from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,  # noqa: E402
                                ModbusSlaveContext)
from pymodbus.framer.rtu_framer import ModbusRtuFramer  # noqa: E402

REGISTERS = 0x4000


def text_registers(text):
    data = text.encode()
    return [(data[i] << 8) | data[i + 1] for i in range(0, len(data), 2)]


def make_context():
    values = [0] * REGISTERS
    values[0x32E4] = 0x0011
    values[0x32DA:0x32DF] = [0x0102, 0x0304] + text_registers("ZK1234")
    values[0x32E5:0x32E8] = text_registers("ZRV-01")
    shared = ModbusSequentialDataBlock(0, values)
    slave = ModbusSlaveContext(co=ModbusSequentialDataBlock(0, [False] * 10),
                               di=ModbusSequentialDataBlock(0, [False] * 10),
                               hr=shared, ir=shared, zero_mode=True)
    return ModbusServerContext(slaves=slave, single=True)


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rtu-tcp", type=int)
    parser.add_argument("--rtu-pty", action="store_true")
    args = parser.parse_args()
    logging.disable(logging.CRITICAL)
    context = make_context()
    keep = []
    if args.rtu_pty:
        (served, offered), fds = joined_ptys()
        keep.append(fds)
        await start_serial(context, served)
        print(f"RTU {offered}", flush=True)
    if args.rtu_tcp is not None:
        print(f"RTUTCP {await start(context, ModbusRtuFramer, args.rtu_tcp)}", flush=True)
    print("READY", flush=True)
    threading.Thread(target=wait_for_quit, daemon=True).start()
    while True:
        await asyncio.sleep(3600)


if __name__ == "__main__":
    asyncio.run(main())
