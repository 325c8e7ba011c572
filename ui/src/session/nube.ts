// Moved to common/sesion/nube.ts (shared: modules and the data layer use it); this path stays for
// the code that imports it from the session.
export * from '../common/sesion/nube';
