/** Placeholder start page until the application frame lands. */
export function App() {
  return <main>Zorvane</main>;
}
