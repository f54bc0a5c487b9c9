#!/usr/bin/python3
"""An independent Modbus server for the link tests, on Debian's python3-pymodbus.

Holding register i holds 1000 + i and input register i holds 2000 + i, for i in 0..199;
coils 0..99 start off. Addresses beyond those are answered with exception 2.

    --tcp PORT        Modbus TCP; prints "TCP <port>"
    --rtu-tcp PORT    pymodbus's RTU framer over TCP; prints "RTUTCP <port>"
    --rtu-pty         pymodbus's serial server (RTU) on one pseudo-terminal, joined to a
                      second one whose device it prints: "RTU <device>"
                      (needs python3-serial-asyncio)

Then it prints "READY" and serves until standard input ends or reads "quit".
"""

import argparse
import asyncio
import logging
import os
import select
import sys
import threading
import tty

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.framer.socket_framer import ModbusSocketFramer
from pymodbus.server.async_io import ModbusSerialServer, ModbusTcpServer

REGISTERS = 200
COILS = 100


def make_context():
    slave = ModbusSlaveContext(
        co=ModbusSequentialDataBlock(0, [False] * COILS),
        di=ModbusSequentialDataBlock(0, [False] * COILS),
        hr=ModbusSequentialDataBlock(0, [1000 + i for i in range(REGISTERS)]),
        ir=ModbusSequentialDataBlock(0, [2000 + i for i in range(REGISTERS)]),
        zero_mode=True)
    return ModbusServerContext(slaves=slave, single=True)


async def start(context, framer, port):
    server = ModbusTcpServer(context, framer, address=("127.0.0.1", port),
                             allow_reuse_address=True)
    asyncio.ensure_future(server.serve_forever())
    await server.serving
    return server.server.sockets[0].getsockname()[1]


def joined_ptys():
    """Two pseudo-terminals joined back to back: what one end's user writes, the other's
    reads. Returns both devices."""
    ends = [os.openpty() for _ in range(2)]
    for _, slave in ends:
        tty.setraw(slave)
    masters = [master for master, _ in ends]

    def pump():
        while True:
            ready, _, _ = select.select(masters, [], [])
            for index, master in enumerate(masters):
                if master in ready:
                    try:
                        data = os.read(master, 512)
                    except OSError:
                        continue
                    os.write(masters[1 - index], data)

    threading.Thread(target=pump, daemon=True).start()
    return [os.ttyname(slave) for _, slave in ends], ends


async def start_serial(context, device):
    server = ModbusSerialServer(context, ModbusRtuFramer, port=device, baudrate=19200)
    await server.start()
    asyncio.ensure_future(server.serve_forever())


def wait_for_quit():
    for line in sys.stdin:
        if line.strip() == "quit":
            break
    os._exit(0)


async def serve(context):
    """Serves `context` on the ways the command line names, until told to quit."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--tcp", type=int)
    parser.add_argument("--rtu-tcp", type=int)
    parser.add_argument("--rtu-pty", action="store_true")
    args = parser.parse_args()
    logging.disable(logging.CRITICAL)

    keep = []
    if args.rtu_pty:
        (served, offered), fds = joined_ptys()
        keep.append(fds)
        await start_serial(context, served)
        print(f"RTU {offered}", flush=True)
    if args.tcp is not None:
        print(f"TCP {await start(context, ModbusSocketFramer, args.tcp)}", flush=True)
    if args.rtu_tcp is not None:
        print(f"RTUTCP {await start(context, ModbusRtuFramer, args.rtu_tcp)}", flush=True)
    print("READY", flush=True)
    threading.Thread(target=wait_for_quit, daemon=True).start()
    while True:
        await asyncio.sleep(3600)


if __name__ == "__main__":
    asyncio.run(serve(make_context()))
