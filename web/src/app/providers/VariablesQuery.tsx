import { useVariables } from '../../data/variables/variablesQueries';

/** Keeps the variables query mounted for the life of the page. */
export function VariablesQuery() {
  useVariables();
  return null;
}
