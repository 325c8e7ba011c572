// The pieces that run for the current business whatever screen shows, mounted once with
// the shell (and dropped with it when the business changes or the member signs out).
// Each module adds its component here, one line each:
//   - the dialog about collections not yet in any cash cut (shift close);
//   - the refresh of the late-clients query every 60 s and on window focus (late collection);
//   - the replay of the capture queue (offline capture);
//   - the administrator's daily automatic backup (backups).
// The device re-registration on visibility and reconnection is mounted by the gate beside
// the shell.
export function PiezasDeFondo() {
  return null;
}
