// A Sparkplug host application's reading of what the gateway published, with
// the independent decoder (the npm package sparkplug-payload), and the rules
// of the format checked on it.
//
//   node host.js check MESSAGES SETTINGS   messages: JSON lines {"topic", "payload" (base64)} in arrival order;
//                                          settings: [{"name", "engine", "index", "memcopy"}] of the functions
//   node host.js encode PAYLOAD            the payload (a JSON file, as the package takes it), printed as base64
//
// check prints {"violations": [...], "messages": [{"topic", "type", "device", "seq", "timestamp", "metrics"}]}.
'use strict';
const fs = require('fs');
const path = require('path');
const sparkplug = require(path.join(process.env.SPARKPLUG_DECODER_DIR, 'node_modules', 'sparkplug-payload')).get('spBv1.0');

const num = (v) => (v === undefined || v === null ? v : typeof v === 'object' && 'low' in v ? Number(v.toString()) : v);

// The datatypes the gateway documents for the settings' kinds.
const typeOfKind = { integer: 'UInt32', long: 'Int32', real: 'Double' };

function check(messagesFile, settingsFile) {
  const violations = [];
  const out = [];
  let session = null; // from an NBIRTH to the next one
  let nextSeq = null;
  let lastBirthBdSeq = null;
  const lines = fs.readFileSync(messagesFile, 'utf8').split('\n').filter((l) => l.length > 0);
  for (const line of lines) {
    const { topic, payload } = JSON.parse(line);
    const parts = topic.split('/');
    const type = parts[2];
    const device = parts[4];
    const say = (what) => violations.push(`${topic}: ${what}`);
    if (parts[0] !== 'spBv1.0' || parts.length !== (type[0] === 'D' ? 5 : 4)) say('not a Sparkplug B topic');
    let decoded;
    try {
      decoded = sparkplug.decodePayload(Buffer.from(payload, 'base64'));
    } catch (e) {
      say(`does not decode: ${e.message}`);
      continue;
    }
    const metrics = (decoded.metrics || []).map((m) => ({
      name: m.name, alias: num(m.alias), type: m.type, value: num(m.value), timestamp: num(m.timestamp),
      properties: m.properties ? Object.fromEntries(Object.entries(m.properties).map(([k, p]) => [k, { type: p.type, value: num(p.value) }])) : undefined,
    }));
    const seq = num(decoded.seq);
    out.push({ topic, type, device, seq, timestamp: num(decoded.timestamp), metrics });
    if (type === 'NCMD' || type === 'DCMD') continue; // a host's own, when it listens to everything

    if (type === 'NDEATH') {
      const bd = metrics.find((m) => m.name === 'bdSeq');
      if (!bd) say('no bdSeq');
      else if (lastBirthBdSeq !== null && bd.value !== lastBirthBdSeq) say(`bdSeq ${bd.value}, the NBIRTH had ${lastBirthBdSeq}`);
      if (seq !== undefined) say('an NDEATH carries no seq');
      session = null;
      continue;
    }
    if (decoded.timestamp === undefined) say('no timestamp');
    if (type === 'NBIRTH') {
      session = { aliases: new Map(), devices: new Map() };
      nextSeq = 0;
      const bd = metrics.find((m) => m.name === 'bdSeq');
      if (!bd || bd.type !== 'Int64' || !(bd.value >= 0 && bd.value <= 255)) say('no bdSeq of type Int64 from 0 to 255');
      else lastBirthBdSeq = bd.value;
      const rebirth = metrics.find((m) => m.name === 'Node Control/Rebirth');
      if (!rebirth || rebirth.type !== 'Boolean' || rebirth.value !== false) say('no Node Control/Rebirth false');
    }
    if (!session) {
      say('before any NBIRTH');
      continue;
    }
    if (seq !== nextSeq) say(`seq ${seq}, expected ${nextSeq}`);
    nextSeq = (seq + 1) % 256;
    if (type === 'NBIRTH' || type === 'DBIRTH') {
      const defined = new Map();
      for (const m of metrics) {
        if (!m.name || m.type === undefined) say(`a birth metric without name or type (alias ${m.alias})`);
        if (m.alias === undefined) {
          if (m.name !== 'bdSeq') say(`${m.name} has no alias`);
          continue;
        }
        if (session.aliases.has(m.alias) && !(type === 'DBIRTH' && session.aliases.get(m.alias).device === device))
          say(`alias ${m.alias} of ${m.name} is taken by ${session.aliases.get(m.alias).name}`);
        session.aliases.set(m.alias, { name: m.name, device });
        defined.set(m.alias, m);
      }
      if (type === 'DBIRTH') session.devices.set(device, defined);
      else session.node = defined;
    }
    if (type === 'DBIRTH') checkSettings(metrics, settingsFile, say);
    if (type === 'DDATA' || type === 'DDEATH' || type === 'NDATA') {
      const defined = type === 'NDATA' ? session.node : session.devices.get(device);
      if (!defined) {
        say(`${type} before the device's DBIRTH`);
        continue;
      }
      if (type === 'DDEATH') session.devices.delete(device);
      for (const m of type === 'DDEATH' ? [] : metrics) {
        if (m.name !== undefined) say(`metric ${m.name} by name, not by alias`);
        const birth = defined.get(m.alias);
        if (!birth) say(`alias ${m.alias} is not in the birth`);
        else if (birth.type !== m.type) say(`alias ${m.alias} (${birth.name}) is ${m.type}, born ${birth.type}`);
      }
    }
  }
  console.log(JSON.stringify({ violations, messages: out }));
}

// Every setting once per head or output, named and typed as documented, with its value when it is readable.
function checkSettings(metrics, settingsFile, say) {
  const byName = new Map(metrics.map((m) => [m.name, m]));
  for (const f of JSON.parse(fs.readFileSync(settingsFile, 'utf8'))) {
    const folders = f.index === 'head' ? ['Head0', 'Head1'] : f.index === 'out' ? ['Out0', 'Out1'] : ['Controller'];
    for (const folder of folders) {
      const name = `${folder}/${f.name}`;
      const m = byName.get(name);
      const expected = f.memcopy ? 'String' : typeOfKind[f.engine];
      if (!m) say(`no metric ${name}`);
      else if (m.type !== expected) say(`${name} is ${m.type}, its kind ${f.engine} makes it ${expected}`);
      else if (f.readable && (m.value === null || m.value === undefined)) say(`${name} has no value`);
    }
  }
}

function encode(file) {
  const payload = JSON.parse(fs.readFileSync(file, 'utf8'));
  process.stdout.write(Buffer.from(sparkplug.encodePayload(payload)).toString('base64'));
}

const [command, ...args] = process.argv.slice(2);
if (command === 'check') check(args[0], args[1]);
else if (command === 'encode') encode(args[0]);
else {
  console.error('usage: node host.js check MESSAGES SETTINGS | encode PAYLOAD');
  process.exit(2);
}
