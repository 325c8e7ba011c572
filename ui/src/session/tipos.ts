// Moved to common/sesion/tipos.ts (shared: modules and the data layer use it); this path stays for
// the code that imports it from the session.
export * from '../common/sesion/tipos';
