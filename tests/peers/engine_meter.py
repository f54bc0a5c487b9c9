#!/usr/bin/python3
"""A pymodbus meter for the multi-link engine's commands: holding and input registers are
one table (a value written with function 16 reads back with function 4), 0x0000..0x3FFF.

Register 0x32E4 holds the slave address 0x0011, 0x32DA..0x32DE the serial-number block
(its last six bytes "ZK1234"), 0x32E5..0x32E7 the device type "ZRV-01".

It takes the options of pymodbus_server.py (--rtu-pty, --rtu-tcp PORT, --tcp PORT), prints
the same lines, then "READY", and serves until standard input ends or reads "quit".
"""

import asyncio
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pymodbus_server import serve  # noqa: E402
from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,  # noqa: E402
                                ModbusSlaveContext)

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


if __name__ == "__main__":
    asyncio.run(serve(make_context()))
